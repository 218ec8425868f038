/* The floor of the start-up benchmark: a bare GTK window with a WebKitGTK view loading an almost
 * empty page from a custom secure scheme, drivable by WebKitWebDriver like the application. */
#include <string.h>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] =
    "<!doctype html><html><head><title>plancher</title></head><body>.</body></html>";
static WebKitWebView *view;

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  /* The NULL destroy notify makes the stream borrow the page's bytes without freeing them; that
     works because page has static storage and outlives each request. */
  GInputStream *stream = g_memory_input_stream_new_from_data(page, strlen(page), NULL);
  /* The length leaves out the terminating NUL. WebKit takes its own reference to the stream, so
     the unref that follows gives up only the local one. */
  webkit_uri_scheme_request_finish(request, stream, (gint64)strlen(page), "text/html");
  g_object_unref(stream);
}

/* Hands the automation session the one view built in main instead of opening another, so the
   driver steers the very view being measured. */
static WebKitWebView *create_view(WebKitAutomationSession *session, gpointer data) {
  (void)session;
  (void)data;
  return view;
}

static void automation_started(WebKitWebContext *context, WebKitAutomationSession *session,
                               gpointer data) {
  (void)context;
  g_signal_connect(session, "create-web-view", G_CALLBACK(create_view), data);
}

int main(int argc, char **argv) {
  gboolean automation = argc > 1 && strcmp(argv[1], "--automation") == 0;
  gtk_init(NULL, NULL);
  WebKitWebContext *context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "plancher", serve, NULL, NULL);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), "plancher");
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), NULL);
  }
  /* Both properties are construct-only, so they must be passed to g_object_new and cannot be set
     on a finished view. */
  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                      "is-controlled-by-automation", automation, NULL));
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  /* The swapped connection passes the window as first argument, so a page that closes itself
     destroys the window, whose "destroy" signal then ends gtk_main. */
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  webkit_web_view_load_uri(view, "plancher://localhost/");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
