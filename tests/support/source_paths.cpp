/*
 * Hands out three paths fixed when this unit is compiled.
 */
#include "tests/support/source_paths.h"

std::string KovraSourceDir() { return KOVRA_SOURCE_DIR; }

std::string KovraCorpusDir() { return KOVRA_CORPUS_DIR; }

std::string KovraHelpFile() { return KOVRA_HELP_FILE; }
