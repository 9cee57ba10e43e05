#pragma once
// The program's own web pages read back: a page of one recipe, a combined
// page of several, and the backup page with its picture records.
#include <string>

#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"
#include "store/cookbook.hpp"

namespace sap {

// Reads every recipe block of the page, handing each recipe to the sink and,
// when it was imported, the picture and media the page names after it.
void parse_own_web_page(ImportLineReader& in, ImportedRecipe& recipe, ImportSink& sink);

// HTML character references back to text: &amp; &lt; &gt; &quot; &apos;
// &nbsp;, numeric ones and the named ones recipe pages use most (&deg;,
// &frac12;, &eacute;, &rsquo;, ...); anything else is left as it stands.
std::string decode_html_text(std::string_view s);

// The files named by a page go with the recipe imported from it: they are
// copied from the page's folder into the cookbook (never over a file already
// there, and never from or to another folder), and the recipe's picture and
// media slots name them. A backup page takes the whole picture record saved
// beside it (pictfile.dat, or pictfile_old.dat for the previous backup).
void attach_page_files(Cookbook& book, int record, const std::string& page_path,
                       const ImportSink::Attachments& found);

} // namespace sap
