#pragma once
// The printed nutrition blocks fed by the nutrition calculation over the
// program's food values.
#include <string>
#include <vector>

#include "printing/nutrition_figures.hpp"
#include "shell/session.hpp"

class QWidget;

namespace sap {

// Figures of a recipe from quicking.ntr in the ProgramDir, read again only
// when the file has changed; none without the file.
NutritionSource program_nutrition_source(Session& session);

// Prints the lines (Windows-1252) in "courier new" 10 points on the printer
// chosen in the print dialog, one under the other; `landscape` turns the
// page for this job only. False when the dialog was cancelled or the printer
// refused the job.
bool print_text_lines(const std::vector<std::string>& lines, bool landscape, QWidget* parent);

} // namespace sap
