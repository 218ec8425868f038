#pragma once
// Printable invoices and receipts, written into the temporary document folder and opened.
#include <string>

#include "result.hpp"

namespace commands {

/** Writes the finished HTML document of a sale as a new file and waits while the command
 *  interpreter hands it to the user's web browser. */
Result<Done> open_commercial_document(const std::string &html, const std::string &reference,
                                      const std::string &kind);

} // namespace commands
