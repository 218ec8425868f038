#pragma once
// Report files: CSV and PDF reports saved in Downloads, and printable report pages.
#include <string>

#include "result.hpp"

namespace commands {

struct SavedReport {
  std::string path; // the PDF file written
  bool opened;      // the opener started and ended with exit code 0
};

/** Saves a CSV report in Downloads as a new file and starts its opener without waiting;
 *  answers the file's path. */
Result<std::string> save_report_csv(const std::string &filename, const std::string &content);

/** Saves a Base64 PDF report in Downloads as a new file and waits for its opener. */
Result<SavedReport> save_report_pdf(const std::string &filename, const std::string &contentB64);

/** Writes a printable HTML report page into the temporary report folder and waits while the
 *  file explorer opens it. */
Result<Done> open_report_document(const std::string &html);

} // namespace commands
