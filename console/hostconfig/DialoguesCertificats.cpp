#include "console/hostconfig/DialoguesCertificats.h"

#include "foundation/EntitesSgml.h"
#include "security/Certificat.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace Quorlin {

namespace DetailDialoguesCertificats {

QString QTexteCertificat(const String& A) { return QString::fromUtf16(A.data(), static_cast<qsizetype>(A.size())); }

bool EstConteneurPkcs12(const String& AFichier) {
  const String nom = UpperCase(AFichier);
  return nom.size() > 4 && (nom.substr(nom.size() - 4) == u".P12" || nom.substr(nom.size() - 4) == u".PFX");
}

// Milliseconds since 1601 as a local date and time.
QString TexteInstantCertificat(TypeInstantCertificat AInstant) {
  constexpr int64_t KEcart1601A1970Ms = 11644473600000LL;
  return QDateTime::fromMSecsSinceEpoch(AInstant - KEcart1601A1970Ms, Qt::UTC)
      .toLocalTime()
      .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace DetailDialoguesCertificats

using namespace DetailDialoguesCertificats;

bool ImporterFichierCertificat(const String& AFichier, const TypeDemandeMotDePasse& ADemandeMotDePasse,
                               const String& AMagasin, bool AMachine) {
  std::ifstream f(U8(AFichier), std::ios::binary);
  if (!f) throw EFileNotFoundException(u"Impossible d'ouvrir le fichier " + AFichier);
  const TBytes octets{std::istreambuf_iterator<char>(f), {}};
  const TRef<IMagasinCertificats> magasin = OuvrirMagasinCertificatsSysteme(AMagasin, AMachine);
  if (!EstConteneurPkcs12(AFichier)) {
    magasin->Ajouter(CertificatDepuisOctets(octets).Get(), u"");
    return true;
  }
  String motDePasse;
  if (!ADemandeMotDePasse(motDePasse)) return false;
  const TRef<IMagasinCertificats> conteneur =
      ImporterPfx(octets, TypeMotDePasseOffusque::Create(motDePasse), TypeOptionStockageClesPriveesPfx::oscProcessus,
                  false);
  motDePasse.assign(motDePasse.size(), u'\0');
  for (const TRef<ICertificat>& c : conteneur->Certificats()) magasin->Ajouter(c.Get(), u"");
  return true;
}

bool ImporterCertificatAvecAssistant(QWidget* AParent, const String& ATitre, const String& AMagasin, bool AMachine) {
  const QString fichier = QFileDialog::getOpenFileName(
      AParent, QTexteCertificat(ATitre), QString(),
      QStringLiteral("Certificats (*.pem *.crt *.cer *.der *.p12 *.pfx);;Tous les fichiers (*)"));
  if (fichier.isEmpty()) return false;
  return ImporterFichierCertificat(
      fichier.toStdU16String(),
      [&](String& AMotDePasse) {
        bool ok = false;
        const QString texte = QInputDialog::getText(AParent, QTexteCertificat(ATitre),
                                                    QStringLiteral("Mot de passe du fichier :"), QLineEdit::Password,
                                                    QString(), &ok);
        AMotDePasse = texte.toStdU16String();
        return ok;
      },
      AMagasin, AMachine);
}

void AfficherCertificat(ICertificat* ACertificat, QWidget* AParent) {
  if (!ACertificat) return;
  QDialog dialogue(AParent);
  dialogue.setObjectName(QStringLiteral("DetailsCertificat"));
  dialogue.setWindowTitle(QStringLiteral("Certificat"));
  auto* vertical = new QVBoxLayout(&dialogue);
  auto* formulaire = new QFormLayout();
  const auto ligne = [&](const char* ALibelle, const QString& AValeur) {
    auto* valeur = new QLabel(AValeur, &dialogue);
    valeur->setTextInteractionFlags(Qt::TextSelectableByMouse);
    formulaire->addRow(QString::fromUtf8(ALibelle), valeur);
  };
  ligne("Délivré à :", QTexteCertificat(ACertificat->NomSujet(CERT_SIMPLE_NAME_STR)));
  ligne("Délivré par :", QTexteCertificat(ACertificat->NomEmetteur(CERT_SIMPLE_NAME_STR)));
  ligne("Sujet :", QTexteCertificat(ACertificat->NomSujet(CERT_X500_NAME_STR)));
  ligne("Valide du :", TexteInstantCertificat(ACertificat->DebutValidite()));
  ligne("au :", TexteInstantCertificat(ACertificat->FinValidite()));
  QString usages;
  const TypeUsagesEtendusCertificat etendus = ACertificat->UsagesEtendus();
  if (etendus.Contient(TypeUsageEtenduCertificat::ueAuthentificationServeur)) usages += QStringLiteral("Serveur ");
  if (etendus.Contient(TypeUsageEtenduCertificat::ueAuthentificationClient)) usages += QStringLiteral("Client ");
  ligne("Rôles :", usages.trimmed());
  ligne("Clé privée :", ACertificat->ClePriveeAccessible() ? QStringLiteral("oui") : QStringLiteral("non"));
  ligne("Empreinte SHA-1 :", QTexteCertificat(OctetsVersHexa(ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true)));
  vertical->addLayout(formulaire);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close, &dialogue);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  vertical->addWidget(boutons);
  dialogue.exec();
}

TRef<ICertificat> ChoisirCertificatDansMagasin(const String& AMagasin, QWidget* AParent) {
  const std::vector<TRef<ICertificat>> certificats = OuvrirMagasinCertificatsSysteme(AMagasin, true)->Certificats();
  QDialog dialogue(AParent);
  dialogue.setObjectName(QStringLiteral("ChoixCertificat"));
  auto* vertical = new QVBoxLayout(&dialogue);
  auto* liste = new QListWidget(&dialogue);
  liste->setObjectName(QStringLiteral("certificats"));
  for (const TRef<ICertificat>& c : certificats)
    liste->addItem(QTexteCertificat(c->NomSujet(CERT_SIMPLE_NAME_STR)) + QStringLiteral(" — ") +
                   QTexteCertificat(c->NomEmetteur(CERT_SIMPLE_NAME_STR)));
  if (!certificats.empty()) liste->setCurrentRow(0);
  vertical->addWidget(liste);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogue);
  boutons->setObjectName(QStringLiteral("boutons"));
  QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, &dialogue, &QDialog::reject);
  QObject::connect(liste, &QListWidget::itemDoubleClicked, &dialogue, &QDialog::accept);
  vertical->addWidget(boutons);
  if (dialogue.exec() != QDialog::Accepted) return nullptr;
  const int choisi = liste->currentRow();
  if (choisi < 0 || choisi >= static_cast<int>(certificats.size())) return nullptr;
  return certificats[static_cast<size_t>(choisi)];
}

} // namespace Quorlin
