#include "platform/ihm/CanvasFenetre.h"

#include "platform/ihm/Control.h"
#include "platform/ihm/Interne.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace Quorlin {

struct TCanvasFenetre::TEtat {
  TPointeurFaible<TWinControl> Controle;
  QImage Image;
  bool Invalide = true;
  bool EnPeinture = false;

  bool TailleJuste() const {
    TWinControl* c = Controle.Get();
    return c && Image.width() == std::max(1, c->Width()) && Image.height() == std::max(1, c->Height());
  }

  // The image at the control's size.  What the window held stays where it
  // was; the new part takes the control's colour until the window is
  // painted.
  void Ajuster() {
    TWinControl* c = Controle.Get();
    if (!c || TailleJuste()) return;
    QImage nouvelle(std::max(1, c->Width()), std::max(1, c->Height()), QImage::Format_ARGB32_Premultiplied);
    const TColor fond = ColorToRGB(c->Color());
    nouvelle.fill(QColor(GetRValue(fond), GetGValue(fond), GetBValue(fond)));
    if (!Image.isNull()) {
      QPainter p(&nouvelle);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, Image);
    }
    Image = std::move(nouvelle);
  }
};

TCanvasFenetre::TCanvasFenetre(TWinControl* AControle) : F(std::make_unique<TEtat>()) { F->Controle = AControle; }

TCanvasFenetre::~TCanvasFenetre() { TAccesCanvas::Fermer(*this); }

uintptr_t TCanvasFenetre::Handle() const {
  TWinControl* c = F->Controle.Get();
  return c && c->HandleAllocated() ? reinterpret_cast<uintptr_t>(this) : 0;
}

bool TCanvasFenetre::Invalide() const { return F->Invalide || !F->TailleJuste(); }

void TCanvasFenetre::Invalider() { F->Invalide = true; }

bool TCanvasFenetre::OuvrirPeripherique() {
  TWinControl* c = F->Controle.Get();
  if (!c || !c->HandleAllocated()) return false;
  F->Ajuster();
  TAccesCanvas::OuvrirSur(*this, F->Image);
  // The window shows what was drawn once the loop paints it (at once when
  // it is being painted).
  if (!F->EnPeinture)
    if (QWidget* w = WidgetDe(c)) w->update();
  return true;
}

void TCanvasFenetre::Peindre(TCanvas& APeinture, const std::function<void()>& APeindre) {
  if (Invalide()) {
    F->EnPeinture = true;
    try {
      APeindre();
    } catch (...) {
      F->EnPeinture = false;
      throw;
    }
    F->EnPeinture = false;
  }
  TAccesCanvas::Fermer(*this);
  if (!F->Controle.Get()) return;
  F->Ajuster();
  F->Invalide = false;
  if (QPainter* p = TAccesCanvas::Peintre(APeinture)) p->drawImage(0, 0, F->Image);
}

} // namespace Quorlin
