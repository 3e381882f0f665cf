// The product logos the security mails show, embedded at build time as
// RCDATA resources named "logoVNBandeauNotif", "IconeLogoORVIK",
// "IconeLogoBLN" and "IconeLogoBLNPrimaire".
#pragma once

namespace Quorlin {

// Registers them once; later calls do nothing.
void InscrireLogosProduits();

} // namespace Quorlin
