#pragma once
// Alt with a letter is a command key. When no menu, button or label claims
// it, Qt's text boxes would type the bare letter ("p" for Alt+P) into the
// recipe or the form; a key meant as a command must never edit text.
namespace sap {

// Installs the guard on the application once; later calls do nothing.
void install_alt_key_guard();

} // namespace sap
