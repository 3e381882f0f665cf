// The texts of the system's error codes, as an administrator reads them.
//
// Every message that shows a person why a system call failed takes its text
// from here, never from strerror or std::error_code::message() (their texts
// are English whatever the locale).  The usual codes have a French text of
// their own; a rare one gets the system's text with its number.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <system_error>

namespace Quorlin {

// The text of an errno value: "Fichier ou dossier introuvable" for ENOENT;
// "Erreur système 72 (Multihop attempted)" for a code the table lacks.
// Never empty; errno is left as it was.
String TexteErreurSysteme(int32_t ACode);

// The text of an error code: the table's for the system's and the generic
// categories, the category's own message for any other.
String TexteErreurSysteme(const std::error_code& ACode);

} // namespace Quorlin
