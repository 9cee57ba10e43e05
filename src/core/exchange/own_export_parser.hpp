#pragma once
// The program's own export file read back (the blocks export_block.hpp writes).
#include "exchange/import_lines.hpp"
#include "exchange/import_recipe.hpp"

namespace sap {

// Reads every block to the end of the text, handing each recipe to the sink.
// Stops early when the sink says so or at an ingredient line that is neither
// TAB- nor comma-delimited (after telling the sink).
void parse_own_export(ImportLineReader& in, ImportedRecipe& recipe, ImportSink& sink);

} // namespace sap
