#include "console/hostconfig/DialoguesCertificats.h"
#include "console/hostconfig/EditeurSddl.h"

#include "http/hostconfig/AdminConfigHttp.h"
#include "security/Certificat.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// One application for the whole run, without a display.
void AssurerApplicationQt() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "console_hostconfig_tests";
  static char* argv[] = {nom, nullptr};
  new QApplication(argc, argv);
}

// Once the dialog named ANom is up, AAction drives it; the dialog is
// closed with Cancel if the action left it open.
void PiloterDialogue(const char* ANom, std::function<void(QDialog*)> AAction) {
  QTimer::singleShot(0, [ANom, AAction] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = dynamic_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != QLatin1String(ANom)) continue;
      AAction(d);
      if (d->isVisible()) d->reject();
      return;
    }
    ADD_FAILURE() << "no dialog " << ANom;
    if (auto* m = QApplication::activeModalWidget()) m->close();
  });
}

void Valider(QDialog* ADialogue) {
  ADialogue->findChild<QDialogButtonBox*>(QStringLiteral("boutons"))->button(QDialogButtonBox::Ok)->click();
}

} // namespace

TEST(EditeurSddl, SansChangementLeTexteResteLeMeme) {
  AssurerApplicationQt();
  // Even a text the editor would write otherwise ("GX" rules after denials).
  for (const char16_t* initial : {u"D:(A;;GX;;;BU)(D;;GW;;;WD)", u"pas du SDDL", u""}) {
    String sddl = initial;
    PiloterDialogue("EditeurSddl", Valider);
    EXPECT_FALSE(TEditeurSddl().Editer(nullptr, u"Réservation", sddl, DroitsReservationUrl()));
    EXPECT_EQ(sddl, initial);
  }
  // Cancelled after a change.
  String sddl = u"D:(A;;GX;;;BU)";
  PiloterDialogue("EditeurSddl", [](QDialog* d) { d->findChild<QCheckBox*>(QStringLiteral("refuser1"))->click(); });
  EXPECT_FALSE(TEditeurSddl().Editer(nullptr, u"Réservation", sddl, DroitsReservationUrl()));
  EXPECT_EQ(sddl, u"D:(A;;GX;;;BU)");
}

TEST(EditeurSddl, GroupeAjouteAvecLeDroitDEcouter) {
  AssurerApplicationQt();
  const String sid = SidGroupe(0);
  String sddl = u"D:(A;;GX;;;BU)";
  PiloterDialogue("EditeurSddl", [&](QDialog* d) {
    auto* comptes = d->findChild<QComboBox*>(QStringLiteral("comptes"));
    const int i = comptes->findData(QString::fromStdU16String(sid));
    ASSERT_GE(i, 0);
    comptes->setCurrentIndex(i);
    d->findChild<QPushButton*>(QStringLiteral("ajouter"))->click();
    EXPECT_EQ(d->findChild<QListWidget*>(QStringLiteral("regles"))->count(), 2);
    d->findChild<QCheckBox*>(QStringLiteral("autoriser0"))->click();
    Valider(d);
  });
  EXPECT_TRUE(TEditeurSddl().Editer(nullptr, u"Réservation", sddl, DroitsReservationUrl()));
  EXPECT_EQ(sddl, u"D:(A;;GX;;;BU)(A;;GX;;;" + sid + u")");
  EXPECT_TRUE(ReservationPermetEcoute(sddl, 4242, {0}));

  // Denying what was allowed moves the right; removing the rule drops it.
  PiloterDialogue("EditeurSddl", [&](QDialog* d) {
    d->findChild<QListWidget*>(QStringLiteral("regles"))->setCurrentRow(1);
    d->findChild<QCheckBox*>(QStringLiteral("refuser0"))->click();
    EXPECT_FALSE(d->findChild<QCheckBox*>(QStringLiteral("autoriser0"))->isChecked());
    d->findChild<QListWidget*>(QStringLiteral("regles"))->setCurrentRow(0);
    d->findChild<QPushButton*>(QStringLiteral("supprimer"))->click();
    Valider(d);
  });
  EXPECT_TRUE(TEditeurSddl().Editer(nullptr, u"Réservation", sddl, DroitsReservationUrl()));
  EXPECT_EQ(sddl, u"D:(D;;GX;;;" + sid + u")");
}

TEST(EditeurSddl, SansDroitsLEditeurSOuvreQuandMeme) {
  AssurerApplicationQt();
  String sddl = u"D:(A;;GX;;;BU)";
  bool ouvert = false;
  PiloterDialogue("EditeurSddl", [&](QDialog* d) {
    ouvert = true;
    EXPECT_EQ(d->findChild<QCheckBox*>(), nullptr);
    Valider(d);
  });
  EXPECT_FALSE(TEditeurSddl().Editer(nullptr, u"Réservation", sddl, {}));
  EXPECT_TRUE(ouvert);
}

TEST(EditeurSddl, ComptesLocaux) {
  bool groupe = false, utilisateur = false;
  for (const TypeCompteLocal& c : ComptesLocaux()) {
    if (c.Nom == u"root") (c.Groupe ? groupe : utilisateur) = true;
    if (c.Nom == u"root") { EXPECT_EQ(c.Sid, c.Groupe ? u"S-1-22-2-0" : u"S-1-22-1-0"); }
  }
  EXPECT_TRUE(groupe && utilisateur);
}

class DialoguesCertificats : public TEssaiCertificatsChiffrement {};

TEST_F(DialoguesCertificats, ImportEtChoixDansLeMagasin) {
  AssurerApplicationQt();
  ASSERT_TRUE(CreerCertificats({"premier", "second"})) << "the openssl command is needed";
  const String dossier = FDossier.CheminChaine();
  // A PEM certificate goes in as it is; a container asks for its password.
  EXPECT_TRUE(ImporterFichierCertificat(dossier + u"/premier.pem", [](String&) { return false; }, u"MY", true));
  EXPECT_FALSE(ImporterFichierCertificat(dossier + u"/second.p12", [](String&) { return false; }, u"MY", true));
  EXPECT_NE(MessageDe([&] {
              ImporterFichierCertificat(dossier + u"/second.p12", [](String& A) { A = u"faux"; return true; },
                                        u"MY", true);
            }),
            u"");
  EXPECT_TRUE(ImporterFichierCertificat(dossier + u"/second.p12", [](String& A) { A = u"x"; return true; }, u"MY",
                                        true));
  ASSERT_EQ(OuvrirMagasinCertificatsSysteme(u"MY", true)->Certificats().size(), 2u);

  String choisi;
  PiloterDialogue("ChoixCertificat", [&](QDialog* d) {
    auto* liste = d->findChild<QListWidget*>(QStringLiteral("certificats"));
    for (int i = 0; i < liste->count(); ++i)
      if (liste->item(i)->text().startsWith(QStringLiteral("second"))) liste->setCurrentRow(i);
    Valider(d);
  });
  TRef<ICertificat> c = ChoisirCertificatDansMagasin(u"MY", nullptr);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->NomSujet(CERT_SIMPLE_NAME_STR), u"second");
  EXPECT_TRUE(c->ClePriveeAccessible());
  PiloterDialogue("ChoixCertificat", [](QDialog* d) { d->reject(); });
  EXPECT_FALSE(ChoisirCertificatDansMagasin(u"MY", nullptr));
  PiloterDialogue("DetailsCertificat", [](QDialog* d) { EXPECT_TRUE(d->isModal() || d->isVisible()); });
  AfficherCertificat(c.Get(), nullptr);
}

} // namespace QuorlinTest
