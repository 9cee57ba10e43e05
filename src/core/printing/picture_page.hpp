#pragma once
// The picture window's Print Picture: a page of its own with two separator
// lines, the recipe's name centred in the picture title font and the picture
// centred below it, at the user's size or its own.
#include <string>

#include "printing/print_engine.hpp"
#include "printing/print_surface.hpp"

namespace sap {

inline constexpr const char* kPrintPictureTitle = "Question";
inline constexpr const char* kPrintPictureQuestion = "Do you want to print this picture?";

// Lays the page out on `surface` and ends it (and the job). The separator
// and its font come from `printer`; with `pict_user_size` set, `pict_width`
// by `pict_height` (tenths of an inch) replaces the picture's own size. The
// picture never starts left of the left margin. False when the picture could
// not be drawn.
bool print_picture_page(RecipePrinter& printer, PrintSurface& surface, const Settings& settings,
                        const std::string& recipe_name, const std::string& picture_path);

} // namespace sap
