/*
 * Hands the whole run to start_application; returning from it exits with 0.
 */
#include "app/start_application.hpp"

int main() { app::start_application(); }
