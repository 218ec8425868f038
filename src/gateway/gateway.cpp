/*
 * Turns a command name and its JSON arguments into one call of a native command, and the outcome
 * into a Reply. dispatch_command finds the name in a constant table, take_texts picks out the
 * strings that the entry's keys ask for, and the entry's function passes them on by position. The
 * Result then becomes JSON, or its error text becomes the refusal. The strings are borrowed from
 * the arguments, not copied, so those must stay alive and unchanged until the command returns.
 */
#include "gateway/gateway.hpp"

#include <array>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "commands/backups.hpp"
#include "commands/commercial_documents.hpp"
#include "commands/reports.hpp"

namespace gateway {

namespace {

using Texts = std::vector<const std::string *>;

// What the page is told about a value of the wrong type: its JSON type, and the value itself
// for a number or a boolean.
std::string describe(const nlohmann::json &value) {
  switch (value.type()) {
  case nlohmann::json::value_t::null:
    return "null";
  case nlohmann::json::value_t::boolean:
    return "boolean `" + value.dump() + "`";
  case nlohmann::json::value_t::number_integer:
  case nlohmann::json::value_t::number_unsigned:
    return "integer `" + value.dump() + "`";
  case nlohmann::json::value_t::number_float:
    return "floating point `" + value.dump() + "`";
  case nlohmann::json::value_t::array:
    return "sequence";
  case nlohmann::json::value_t::object:
    return "map";
  case nlohmann::json::value_t::binary:
    return "byte array";
  default:
    return "value";
  }
}

// The arguments as texts, taken by key in the command's order; the refusal of the first bad one.
std::variant<Texts, std::string> take_texts(std::string_view command,
                                            std::initializer_list<const char *> keys,
                                            const nlohmann::json &args) {
  Texts texts;
  for (const char *key : keys) {
    const std::string head =
        "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
    // Arguments that are not an object count as lacking the key: null for save_report_csv is
    // refused for `filename`. An empty key list skips the loop, so a command without keys accepts
    // them.
    const auto member = args.is_object() ? args.find(key) : args.end();
    if (!args.is_object() || member == args.end())
      return head + "command " + std::string(command) + " missing required key " + key;
    // A key that is present with a null value has the wrong type; it is not missing.
    if (!member->is_string())
      return head + "invalid type: " + describe(*member) + ", expected a string";
    texts.push_back(&member->get_ref<const std::string &>());
  }
  return texts;
}

Reply refusal(std::string text) { return Reply{false, nlohmann::ordered_json(std::move(text))}; }

template <class T, class ToJson> Reply answer(const Result<T> &result, ToJson to_json) {
  if (!result.ok())
    return refusal(result.error());
  return Reply{true, to_json(result.value())};
}

nlohmann::ordered_json null_json(const Done &) { return nullptr; }
nlohmann::ordered_json text_json(const std::string &text) { return text; }

// The order of `keys` fixes the indexes that `run` uses: for save_report_csv, a[0] is `filename`
// and a[1] is `content`. Reordering one without the other would still compile and swap the texts.
// The order also decides which of several bad keys is reported.
struct Command {
  std::string_view name;
  std::initializer_list<const char *> keys;
  Reply (*run)(const Texts &);
};

// Initialised in place, so that the lists of keys live as long as the table.
constexpr Command table[] = {
    {"save_backup",
     {"contenu", "horodatage", "motif"},
     [](const Texts &a) {
       return answer(commands::save_backup(*a[0], *a[1], *a[2]), saved_backup_to_json);
     }},
    {"save_report_csv",
     {"filename", "content"},
     [](const Texts &a) { return answer(commands::save_report_csv(*a[0], *a[1]), text_json); }},
    {"save_report_pdf",
     {"filename", "contentB64"},
     [](const Texts &a) {
       return answer(commands::save_report_pdf(*a[0], *a[1]), saved_report_to_json);
     }},
    {"open_backup_folder",
     {},
     [](const Texts &) { return answer(commands::open_backup_folder(), text_json); }},
    {"open_report_document",
     {"html"},
     [](const Texts &a) { return answer(commands::open_report_document(*a[0]), null_json); }},
    {"open_commercial_document",
     {"html", "reference", "kind"},
     [](const Texts &a) {
       return answer(commands::open_commercial_document(*a[0], *a[1], *a[2]), null_json);
     }},
};

// The names are copied into an array of their own, because repeated_name takes a span of names and
// the table holds whole entries.
static_assert(!repeated_name([] {
  std::array<std::string_view, std::size(table)> names;
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = table[i].name;
  return names;
}()));

} // namespace

// ordered_json keeps insertion order, so these assignments set the order of the text; the plain
// json type would sort `dossier` before `path`.
nlohmann::ordered_json saved_backup_to_json(const commands::SavedBackup &saved) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["path"] = saved.path;
  json["dossier"] = saved.dossier;
  return json;
}

nlohmann::ordered_json saved_report_to_json(const commands::SavedReport &saved) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["path"] = saved.path;
  json["opened"] = saved.opened;
  return json;
}

// The message handler runs inside a toolkit callback, where nothing may unwind: every command
// runs inside this catch-all, so no command needs one of its own.
std::optional<Reply> dispatch_command(std::string_view name, const nlohmann::json &args) noexcept {
  for (const Command &command : table) {
    if (command.name != name)
      continue;
    try {
      auto texts = take_texts(command.name, command.keys, args);
      // A string in the variant is a refusal: the command has not run and has had no effect.
      if (auto *refused = std::get_if<std::string>(&texts))
        return refusal(std::move(*refused));
      return command.run(std::get<Texts>(texts));
    } catch (const std::bad_alloc &) {
      // bad_alloc derives from std::exception, so its handler has to stand before the general one
      // to be chosen.
      return refusal("Mémoire insuffisante pour la commande " + std::string(name));
    } catch (const std::exception &error) {
      return refusal("Erreur interne de la commande " + std::string(name) + " : " + error.what());
    } catch (...) {
      return refusal("Erreur interne de la commande " + std::string(name));
    }
  }
  // Reached only for an unknown name, since a matching entry returns from the try block or from a
  // handler.
  return std::nullopt;
}

} // namespace gateway
