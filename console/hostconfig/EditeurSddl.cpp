#include "console/hostconfig/EditeurSddl.h"

#include "foundation/ExceptionSysteme.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/securite/DescripteurSecurite.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>

namespace Quorlin {

namespace DetailEditeurSddl {

QString QTexte(const String& A) { return QString::fromUtf16(A.data(), static_cast<qsizetype>(A.size())); }

// The dialog: the rules' accounts above, the rights of the selected one
// below, the machine's accounts to add.
class TDialogueEditeurSddl : public QDialog {
public:
  TDialogueEditeurSddl(QWidget* AParent, const String& ATitre, std::vector<TypeRegleSddl> ARegles,
                       const std::vector<TypeDroitAccesSddl>& ADroits)
      : QDialog(AParent), FRegles(std::move(ARegles)), FDroits(ADroits) {
    setObjectName(QStringLiteral("EditeurSddl"));
    setWindowTitle(QTexte(ATitre));
    setModal(true);
    auto* vertical = new QVBoxLayout(this);
    vertical->addWidget(new QLabel(QStringLiteral("Noms de groupes ou d'utilisateurs :"), this));
    FListe = new QListWidget(this);
    FListe->setObjectName(QStringLiteral("regles"));
    vertical->addWidget(FListe);

    auto* ajout = new QHBoxLayout();
    FComptes = new QComboBox(this);
    FComptes->setObjectName(QStringLiteral("comptes"));
    for (const TypeCompteLocal& c : ComptesLocaux())
      FComptes->addItem(QTexte(c.Groupe ? c.Nom + u" (groupe)" : c.Nom), QTexte(c.Sid));
    auto* ajouter = new QPushButton(QStringLiteral("Ajouter"), this);
    ajouter->setObjectName(QStringLiteral("ajouter"));
    auto* supprimer = new QPushButton(QStringLiteral("Supprimer"), this);
    supprimer->setObjectName(QStringLiteral("supprimer"));
    ajout->addWidget(FComptes, 1);
    ajout->addWidget(ajouter);
    ajout->addWidget(supprimer);
    vertical->addLayout(ajout);

    auto* grille = new QGridLayout();
    grille->addWidget(new QLabel(QStringLiteral("Autoriser"), this), 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Refuser"), this), 0, 2);
    for (size_t i = 0; i < FDroits.size(); ++i) {
      const int ligne = static_cast<int>(i) + 1;
      grille->addWidget(new QLabel(QTexte(FDroits[i].Nom), this), ligne, 0);
      auto* autoriser = new QCheckBox(this);
      auto* refuser = new QCheckBox(this);
      autoriser->setObjectName(QStringLiteral("autoriser%1").arg(i));
      refuser->setObjectName(QStringLiteral("refuser%1").arg(i));
      grille->addWidget(autoriser, ligne, 1);
      grille->addWidget(refuser, ligne, 2);
      connect(autoriser, &QCheckBox::toggled, this, [this, i](bool ACoche) { Cocher(i, false, ACoche); });
      connect(refuser, &QCheckBox::toggled, this, [this, i](bool ACoche) { Cocher(i, true, ACoche); });
      FCases.push_back({autoriser, refuser});
    }
    vertical->addLayout(grille);

    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->setObjectName(QStringLiteral("boutons"));
    vertical->addWidget(boutons);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ajouter, &QPushButton::clicked, this, [this] { Ajouter(); });
    connect(supprimer, &QPushButton::clicked, this, [this] { Supprimer(); });
    connect(FListe, &QListWidget::currentRowChanged, this, [this](int) { AfficherDroits(); });
    Remplir();
  }

  const std::vector<TypeRegleSddl>& Regles() const { return FRegles; }

private:
  void Remplir() {
    FListe->clear();
    for (const TypeRegleSddl& r : FRegles) FListe->addItem(QTexte(NomCompteSid(r.Sid)));
    if (!FRegles.empty()) FListe->setCurrentRow(0);
    AfficherDroits();
  }
  void AfficherDroits() {
    const int n = FListe->currentRow();
    FAffichage = true;
    for (size_t i = 0; i < FCases.size(); ++i) {
      const bool actif = n >= 0 && n < static_cast<int>(FRegles.size());
      const uint32_t m = FDroits[i].Masque;
      FCases[i].first->setEnabled(actif);
      FCases[i].second->setEnabled(actif);
      FCases[i].first->setChecked(actif && m && (FRegles[static_cast<size_t>(n)].Autorise & m) == m);
      FCases[i].second->setChecked(actif && m && (FRegles[static_cast<size_t>(n)].Refuse & m) == m);
    }
    FAffichage = false;
  }
  void Cocher(size_t ADroit, bool ARefus, bool ACoche) {
    const int n = FListe->currentRow();
    if (FAffichage || n < 0 || n >= static_cast<int>(FRegles.size())) return;
    TypeRegleSddl& r = FRegles[static_cast<size_t>(n)];
    uint32_t& masque = ARefus ? r.Refuse : r.Autorise;
    const uint32_t m = FDroits[ADroit].Masque;
    masque = ACoche ? masque | m : masque & ~m;
    // A right is either allowed or denied.
    if (ACoche) {
      (ARefus ? r.Autorise : r.Refuse) &= ~m;
      AfficherDroits();
    }
  }
  void Ajouter() {
    const String sid = FComptes->currentData().toString().toStdU16String();
    if (sid.empty()) return;
    auto i = std::find_if(FRegles.begin(), FRegles.end(), [&](const TypeRegleSddl& r) { return r.Sid == sid; });
    if (i == FRegles.end()) {
      FRegles.push_back({sid, 0, 0});
      i = FRegles.end() - 1;
      FListe->addItem(QTexte(NomCompteSid(sid)));
    }
    FListe->setCurrentRow(static_cast<int>(i - FRegles.begin()));
  }
  void Supprimer() {
    const int n = FListe->currentRow();
    if (n < 0 || n >= static_cast<int>(FRegles.size())) return;
    FRegles.erase(FRegles.begin() + n);
    Remplir();
  }

  std::vector<TypeRegleSddl> FRegles;
  std::vector<TypeDroitAccesSddl> FDroits;
  QListWidget* FListe = nullptr;
  QComboBox* FComptes = nullptr;
  std::vector<std::pair<QCheckBox*, QCheckBox*>> FCases;
  bool FAffichage = false;
};

} // namespace DetailEditeurSddl

using namespace DetailEditeurSddl;

std::vector<TypeDroitAccesSddl> DroitsReservationUrl() {
  return {{DroitGeneriqueExecution, u"Écouter", SI_ACCESS_GENERAL},
          {DroitGeneriqueEcriture, u"Déléguer", SI_ACCESS_GENERAL}};
}

std::vector<TypeCompteLocal> ComptesLocaux() {
  // The account databases are walked by one thread at a time.
  static std::mutex verrou;
  std::lock_guard<std::mutex> garde(verrou);
  std::vector<TypeCompteLocal> utilisateurs, groupes;
  setpwent();
  while (const passwd* p = getpwent()) utilisateurs.push_back({U(p->pw_name), SidUtilisateur(p->pw_uid), false});
  endpwent();
  setgrent();
  while (const group* g = getgrent()) groupes.push_back({U(g->gr_name), SidGroupe(g->gr_gid), true});
  endgrent();
  const auto parNom = [](const TypeCompteLocal& A, const TypeCompteLocal& B) { return A.Nom < B.Nom; };
  std::sort(utilisateurs.begin(), utilisateurs.end(), parNom);
  std::sort(groupes.begin(), groupes.end(), parNom);
  utilisateurs.insert(utilisateurs.end(), groupes.begin(), groupes.end());
  return utilisateurs;
}

bool TEditeurSddl::Editer(QWidget* AParent, const String& ATitre, String& ASddl,
                          const std::vector<TypeDroitAccesSddl>& ADroits) {
  // Without the application's GUI there is no editor to run.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw CreerExceptionSystemeRes(RS_ErreurInterne_DSS, ENXIO, u"EditSecurity");
  FDrapeaux = 0;
  FNomObjet = ATitre;
  FSddl = ASddl;
  FDroits = ADroits;
  std::vector<TypeRegleSddl> regles;
  // A text that is not SDDL opens on no rule; it is kept unless changed.
  ReglesDepuisSddl(FSddl, regles);
  TDialogueEditeurSddl dialogue(AParent, FNomObjet, regles, FDroits);
  if (dialogue.exec() == QDialog::Accepted && dialogue.Regles() != regles) FSddl = SddlDepuisRegles(dialogue.Regles());
  const bool change = FSddl != ASddl;
  ASddl = FSddl;
  return change;
}

} // namespace Quorlin
