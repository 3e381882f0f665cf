#include "platform/ihm/Menus.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <vector>


namespace Quorlin {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
  if (TCustomAction* a = Action()) {
    a->Execute();
    return;
  }
  if (FEnabled && OnClick) OnClick(this);
}

void TMenuItem::InitiateAction() {
  if (TCustomAction* a = Action()) a->Update();
}

void TMenuItem::Remove(TMenuItem* AItem) {
  if (AItem && AItem->Owner() == this) RemoveComponent(AItem);
}

int32_t TMenuItem::IndexOf(const TMenuItem* AItem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i) == AItem) return i;
  return -1;
}

TMenuItem* TMenuItem::Find(StringView ACaption) const {
  auto sansAccelerateur = [](StringView A) {
    String r;
    for (size_t i = 0; i < A.size(); ++i) {
      if (A[i] == u'&' && i + 1 < A.size()) ++i;
      r += A[i];
    }
    return r;
  };
  const String cherche = sansAccelerateur(ACaption);
  for (int32_t i = 0; i < Count(); ++i)
    if (SameText(sansAccelerateur(Items(i)->Caption()), cherche)) return Items(i);
  return nullptr;
}

void TMenuItem::RethinkLines() {
  bool apresLigne = true;  // the start counts as a line
  TMenuItem* derniereLigne = nullptr;
  for (int32_t i = 0; i < Count(); ++i) {
    TMenuItem* item = Items(i);
    if (item->EstSeparateur()) {
      item->SetVisible(!apresLigne);
      if (!apresLigne) {
        derniereLigne = item;
        apresLigne = true;
      }
    } else if (item->Visible()) {
      apresLigne = false;
      derniereLigne = nullptr;
    }
  }
  if (derniereLigne) derniereLigne->SetVisible(false);
}

int32_t TMenuItem::Count() const {
  int32_t n = 0;
  for (int32_t i = 0; i < ComponentCount(); ++i) n += dynamic_cast<TMenuItem*>(Components(i)) != nullptr;
  return n;
}

TMenuItem* TMenuItem::Items(int32_t AIndice) const {
  for (int32_t i = 0; i < ComponentCount(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(Components(i)); item && AIndice-- == 0) return item;
  throw EListError(u"Indice d'élément de menu hors limites");
}

void TMenuItem::Insert(int32_t AIndice, TMenuItem* AItem) {
  if (!AItem) return;
  if (AItem->Owner() == this) RemoveComponent(AItem);
  // The sub-items keep the order they were owned in: those from AIndice on
  // go back after the new one.
  std::vector<TMenuItem*> suivants;
  for (int32_t i = std::max(AIndice, 0); i < Count(); ++i) suivants.push_back(Items(i));
  for (TMenuItem* item : suivants) RemoveComponent(item);
  InsertComponent(AItem);
  for (TMenuItem* item : suivants) InsertComponent(item);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = Nouveau<TMenuItem>(this);
}

TPopupMenu::~TPopupMenu() = default;

namespace {

QString TexteQt(const String& A) { return QString::fromUtf16(A.data(), qsizetype(A.size())); }

bool EstToucheAcces(char16_t A) {
  return (A >= u'a' && A <= u'z') || (A >= u'A' && A <= u'Z') || (A >= u'0' && A <= u'9');
}
char16_t ToucheEnMinuscule(char16_t A) { return A >= u'A' && A <= u'Z' ? char16_t(A - u'A' + u'a') : A; }

// A caption without its marks ("&&" kept as the "&" it stands for), and
// the place in it of the character the first mark stood before (npos
// without one).
struct TCaptionLue {
  String Texte;
  size_t Marque = String::npos;
};
TCaptionLue LireCaption(const String& A) {
  TCaptionLue lue;
  for (size_t i = 0; i < A.size(); ++i) {
    if (A[i] == u'&' && i + 1 < A.size()) {
      ++i;
      if (A[i] != u'&' && lue.Marque == String::npos) lue.Marque = lue.Texte.size();
    }
    lue.Texte += A[i];
  }
  return lue;
}
String AvecMarque(const String& ATexte, size_t AMarque) {
  String r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (i == AMarque) r += u'&';
    r += ATexte[i];
    if (ATexte[i] == u'&') r += u'&';
  }
  return r;
}

} // namespace

std::vector<String> CaptionsAvecTouchesAcces(const std::vector<String>& ACaptions) {
  std::vector<TCaptionLue> lues;
  for (const String& c : ACaptions) lues.push_back(LireCaption(c));
  std::vector<char16_t> prises;
  const auto prise = [&](char16_t A) {
    return std::find(prises.begin(), prises.end(), ToucheEnMinuscule(A)) != prises.end();
  };
  std::vector<size_t> choix(lues.size(), String::npos);
  // The marks the captions give first, so that no line before takes the
  // letter of a later one's.
  for (size_t i = 0; i < lues.size(); ++i) {
    const TCaptionLue& l = lues[i];
    if (l.Marque == String::npos || !EstToucheAcces(l.Texte[l.Marque]) || prise(l.Texte[l.Marque])) continue;
    choix[i] = l.Marque;
    prises.push_back(ToucheEnMinuscule(l.Texte[l.Marque]));
  }
  for (size_t i = 0; i < lues.size(); ++i) {
    if (choix[i] != String::npos) continue;
    const String& t = lues[i].Texte;
    for (int passe = 0; passe < 2 && choix[i] == String::npos; ++passe)
      for (size_t p = 0; p < t.size(); ++p) {
        const bool initiale = p == 0 || !EstToucheAcces(t[p - 1]);
        if (!EstToucheAcces(t[p]) || prise(t[p]) || (passe == 0 && !initiale)) continue;
        // A word's initial, an accented one aside ("À propos": the "p").
        if (passe == 0 && p > 0 && t[p - 1] > 0x7F) continue;
        choix[i] = p;
        prises.push_back(ToucheEnMinuscule(t[p]));
        break;
      }
  }
  std::vector<String> r;
  for (size_t i = 0; i < lues.size(); ++i) r.push_back(AvecMarque(lues[i].Texte, choix[i]));
  return r;
}

namespace {

// The system's menu style with its margins and the room round each line
// and separator at the screen's dpi, as the menu's font is: a style counts
// them in pixels at 96 dpi.
class TStyleMenu : public QProxyStyle {
public:
  explicit TStyleMenu(int32_t ADpi) : FDpi(ADpi) {}

  int pixelMetric(PixelMetric AMetrique, const QStyleOption* AOption, const QWidget* AWidget) const override {
    const int v = QProxyStyle::pixelMetric(AMetrique, AOption, AWidget);
    switch (AMetrique) {
      case PM_MenuVMargin:
      case PM_MenuHMargin: return Echelle(v);
      default: return v;
    }
  }

  QSize sizeFromContents(ContentsType AType, const QStyleOption* AOption, const QSize& AContenu,
                         const QWidget* AWidget) const override {
    QSize r = QProxyStyle::sizeFromContents(AType, AOption, AContenu, AWidget);
    const auto* element = qstyleoption_cast<const QStyleOptionMenuItem*>(AOption);
    if (AType == CT_MenuItem && element && element->menuItemType == QStyleOptionMenuItem::Separator) {
      r.setHeight(Echelle(r.height()));
    } else if (AType == CT_MenuItem) {
      // A line's text is already at the dpi: only the room round it scales.
      const int contenu = std::max(0, AContenu.height());
      r.setHeight(contenu + Echelle(std::max(0, r.height() - contenu)));
    }
    return r;
  }

private:
  int Echelle(int AValeur) const { return MulDiv(AValeur, FDpi, 96); }

  int32_t FDpi;
};

} // namespace

// The window of a menu: the system's, with the items the menu paints
// itself painted over on our canvas.
class TFenetreMenu : public QMenu {
public:
  // In the interface's default font, the one the canvas of the items the
  // menu paints starts with.
  explicit TFenetreMenu(TPopupMenu* AMenu) : FMenu(AMenu) {
    setFont(PoliceQt(TFont()));
    const int32_t dpi = Screen ? Screen->PixelsPerInch() : 96;
    if (dpi != 96) {
      auto* style = new TStyleMenu(dpi);
      // The menu's own, gone with it.
      style->setParent(this);
      setStyle(style);
    }
    // The items inside the one-pixel line the style draws round the menu
    // but does not count, so that the items the menu paints leave it.
    if (style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) == 0) setContentsMargins(1, 1, 1, 1);
  }

  void Remplir(const TMenuItem* AParent) {
    // Each line shown has a letter of its own for the keyboard.
    std::vector<String> captions;
    for (int32_t i = 0; i < AParent->Count(); ++i)
      if (AParent->Items(i)->Visible() && !AParent->Items(i)->EstSeparateur())
        captions.push_back(AParent->Items(i)->Caption());
    const std::vector<String> montrees = CaptionsAvecTouchesAcces(captions);
    size_t montree = 0;
    for (int32_t i = 0; i < AParent->Count(); ++i) {
      TMenuItem* item = AParent->Items(i);
      if (!item->Visible()) continue;
      if (item->EstSeparateur()) {
        addSeparator();
        continue;
      }
      const String& caption = montrees[montree++];
      if (item->Count() > 0) {
        auto* sousMenu = new TFenetreMenu(FMenu.Get());
        sousMenu->setParent(this, sousMenu->windowFlags());
        sousMenu->setTitle(TexteQt(caption));
        sousMenu->setEnabled(item->Enabled());
        sousMenu->Remplir(item);
        Noter(addMenu(sousMenu), item);
        continue;
      }
      QAction* action = addAction(TexteQt(caption));
      action->setEnabled(item->Enabled());
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      if (!item->TexteRaccourci().empty())
        action->setText(action->text() + QLatin1Char('\t') + TexteQt(item->TexteRaccourci()));
      Noter(action, item);
      // The item may be gone by the time the user chooses.
      TPointeurFaible<TMenuItem> faible(item);
      QObject::connect(action, &QAction::triggered, [faible] {
        TMenuItem* choisi = faible.Get();
        if (!choisi) return;
        try {
          choisi->Click();
        } catch (...) {
          SignalerErreur(choisi);
        }
      });
    }
  }

protected:
  void paintEvent(QPaintEvent* AEvenement) override {
    QMenu::paintEvent(AEvenement);
    TPopupMenu* menu = FMenu.Get();
    if (!menu || FElements.empty()) return;
    QPainter peintre(this);
    TCanvas canvas;
    TAccesCanvas::Lier(canvas, &peintre);
    for (const auto& [action, faible] : FElements) {
      TMenuItem* item = faible.Get();
      if (!item || !menu->ElementDessine(item)) continue;
      const QRect r = actionGeometry(action);
      if (!r.intersects(AEvenement->rect())) continue;
      menu->DessinerElement(canvas, item, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                            action == activeAction());
    }
    TAccesCanvas::Lier(canvas, nullptr);
  }

  // A line's hint shows as the other hints of the application do, while
  // the pointer rests on the line.
  void mouseMoveEvent(QMouseEvent* AEvenement) override {
    // Past the menu, the move may go on to the menu that opened this one.
    QMenu::mouseMoveEvent(AEvenement);
    const QPoint p = AEvenement->position().toPoint();
    QAction* sous = rect().contains(p) ? actionAt(p) : nullptr;
    if (!sous) {
      // The pointer left this menu's lines: the hint of the one it was on
      // goes, not one of another menu.
      if (FSurvolee) TGestionBulles::ElementDisparu(FSurvolee);
      FSurvolee = nullptr;
      if (rect().contains(p)) TGestionBulles::SourisSurElement(nullptr, String(), TRect());
      return;
    }
    FSurvolee = sous;
    String hint;
    for (const auto& [action, faible] : FElements)
      if (const TMenuItem* item = faible.Get(); item && action == sous) hint = item->Hint();
    const QRect ligne = actionGeometry(sous);
    const QPoint haut = mapToGlobal(QPoint(0, ligne.top()));
    TGestionBulles::SourisSurElement(sous, hint, Bounds(haut.x(), haut.y(), width(), ligne.height()));
  }
  // Closed, the menu takes the hint of its lines with it.
  void hideEvent(QHideEvent* AEvenement) override {
    for (const auto& element : FElements) TGestionBulles::ElementDisparu(element.first);
    FSurvolee = nullptr;
    QMenu::hideEvent(AEvenement);
  }

private:
  void Noter(QAction* AAction, TMenuItem* AItem) { FElements.emplace_back(AAction, TPointeurFaible<TMenuItem>(AItem)); }

  TPointeurFaible<TPopupMenu> FMenu;
  std::vector<std::pair<QAction*, TPointeurFaible<TMenuItem>>> FElements;
  // The line the pointer was last on.
  QAction* FSurvolee = nullptr;
};

namespace {

void PreparerElements(TMenuItem* AItem) {
  AItem->InitiateAction();
  for (int32_t i = 0; i < AItem->Count(); ++i) PreparerElements(AItem->Items(i));
  if (AItem->AutoLineReduction()) AItem->RethinkLines();
}

} // namespace

void TPopupMenu::PreparerAffichage() { PreparerElements(FItems); }

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) OnPopup(this);
  PreparerAffichage();
  auto* menu = new TFenetreMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->Remplir(FItems);
  TPointeurFaible<TPopupMenu> faible(this);
  QObject::connect(menu, &QMenu::aboutToHide, [faible] {
    if (TPopupMenu* m = faible.Get()) m->DoFermeture();
  });
  menu->popup(QPoint(X, Y));
}

} // namespace Quorlin
