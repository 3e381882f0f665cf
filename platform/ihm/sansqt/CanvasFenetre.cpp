// The window canvas without Qt: there is no window, so it never has a
// device and shows nothing.
#include "platform/ihm/CanvasFenetre.h"

namespace Quorlin {

struct TCanvasFenetre::TEtat {};

TCanvasFenetre::TCanvasFenetre(TWinControl*) : F(std::make_unique<TEtat>()) {}
TCanvasFenetre::~TCanvasFenetre() = default;
uintptr_t TCanvasFenetre::Handle() const { return 0; }
bool TCanvasFenetre::Invalide() const { return true; }
void TCanvasFenetre::Invalider() {}
void TCanvasFenetre::Peindre(TCanvas&, const std::function<void()>&) {}
bool TCanvasFenetre::OuvrirPeripherique() { return false; }

} // namespace Quorlin
