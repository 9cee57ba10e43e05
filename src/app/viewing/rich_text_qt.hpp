#pragma once
// The guides' rich text shown in, and taken back from, Qt's text documents.
#include <QTextDocument>

#include "viewing/rich_text.hpp"

namespace sap {

// Replaces the contents of `out` with the document. Tab stops given in twips
// are placed with `pixels_per_inch`.
void fill_text_document(QTextDocument& out, const rtf::Document& doc, double pixels_per_inch);
// The text document as a guide document, for saving.
rtf::Document from_text_document(const QTextDocument& in, double pixels_per_inch);

} // namespace sap
