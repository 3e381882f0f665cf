#include "userbase/mail/UtilitaireCP_EMailUtilisateurs.h"

#include "foundation/EntitesSgml.h"
#include "mail/settings/CourrierHtml.h"
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "platform/rtl/Format.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <memory>

namespace Quorlin {

namespace detail_mails_utilisateurs {

constexpr uint8_t KFormeLibelle = 5;

std::mutex Verrou;
// Cleared at the stop of the server, before the process ends.
TRef<IInformationApplication>* Information = nullptr;
TRef<IAdminJournalEvenement>* Journal = nullptr;
String* AdresseConsole = nullptr;

TRef<IInformationApplication> InformationCourante() {
  std::lock_guard verrou(Verrou);
  return Information ? *Information : nullptr;
}

String Remplacer(String ATexte, StringView AMarque, StringView AValeur) {
  for (size_t p = ATexte.find(AMarque); p != String::npos; p = ATexte.find(AMarque, p + AValeur.size()))
    ATexte.replace(p, AMarque.size(), AValeur);
  return ATexte;
}

String AvecSignature(const String& ATexte) { return ATexte + u"\r\n\r\n" + Res(RS_SignatureHebergement); }

std::unique_ptr<TEnvoiCourriersHtml> NouveauLot(IInformationApplication* AInformation) {
  return std::make_unique<TEnvoiCourriersHtml>(AInformation->GetNomProduit(), AInformation->TexteVersion(4, 0), false);
}

void AjouterCourrierUtilisateur(TEnvoiCourriersHtml& ALot, const String& AObjet, const String& ATexteHtml,
                                const String& AAdresse) {
  TCourrierHtml* courrier = ALot.AjouterCourrier<TCourrierHtml>();
  courrier->SetContenuHtml(TCourrierHtml::DebutHTML(AObjet) + Remplacer(ATexteHtml, u"\t", u"&nbsp;&nbsp;&nbsp;&nbsp;") +
                           u"\r\n" + TCourrierHtml::FinHTML());
  courrier->FObjet = AObjet;
  courrier->AjouterDestinatairesDeGenre(TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", AAdresse),
                                        TypeGenreDestinataireEMail::gdeDirect);
}

class TConstructeurMailConnexion : public TImplemente<TObjetInterfacable, IConstructeurContenuMail> {
  QL_CLASSE(TConstructeurMailConnexion, TObjetInterfacable)
public:
  explicit TConstructeurMailConnexion(TXiUtilisateur* AXi) : FXi(AXi) {}

  bool ConstruireContenu(uint32_t ANumero, const TypeUtilisateur& AUtilisateur, const String& AProduit,
                         String& ATexte) override {
    const String libelle = FXi->GetLibelleUtilisateur(ANumero, KFormeLibelle);
    const TypeSecretAuthentification& secret = AUtilisateur.SecretAuthentification;
    String texte = Res(AUtilisateur.AutorisationAccesConsoleHebergement ? RS_MailConnexionAvecConsole : RS_MailConnexion);
    texte += u"\r\n" + Res(secret.EstUnMotDePasseTemporaire() ? RS_CodesTemporaires : RS_CodesPersonnalisables);
    texte = AvecSignature(texte);
    const String identifiant = EnClair(secret.Login);
    // Only a password the administrator gave is sent, never one the user chose.
    const String motDePasse = secret.EstUnMotDePasseInitial() ? secret.StrMotDePasseExport(false, false) : String();
    if (libelle.empty() || identifiant.empty() || motDePasse.empty()) return false;
    texte = Remplacer(texte, u"«CivPrenomNom»", libelle);
    texte = Remplacer(texte, u"«Produit»", AProduit);
    texte = Remplacer(texte, u"«Identifiant»", identifiant);
    texte = Remplacer(texte, u"«MotDePasse»", motDePasse);
    ATexte = TexteVersHtml(texte);
    return true;
  }
  String ConstruireObjet(const String& AProduit) override { return Format(Res(RS_ObjetConnexion_S), {AProduit}); }

private:
  TXiUtilisateur* FXi;
};

class TConstructeurMailConsole : public TImplemente<TObjetInterfacable, IConstructeurContenuMail> {
  QL_CLASSE(TConstructeurMailConsole, TObjetInterfacable)
public:
  TConstructeurMailConsole(const String& AUrl, const String& ANumeroHebergement, TXiUtilisateur* AXi)
      : FUrl(AUrl), FNumeroHebergement(ANumeroHebergement), FXi(AXi) {}

  bool ConstruireContenu(uint32_t ANumero, const TypeUtilisateur&, const String& AProduit, String& ATexte) override {
    String texte = AvecSignature(Res(RS_MailAccesConsole));
    texte = Remplacer(texte, u"«CivPrenomNom»", FXi->GetLibelleUtilisateur(ANumero, KFormeLibelle));
    texte = Remplacer(texte, u"«Produit»", AProduit);
    texte = Remplacer(texte, u"«NumeroHebergement»", FNumeroHebergement);
    texte = TexteVersHtml(texte);
    const String url = EchapperXml(FUrl, oexGuillemets);
    ATexte = Remplacer(texte, u"«URLHebergement»", Format(Res(RS_LienTelechargement_SS), {url, url}));
    return true;
  }
  String ConstruireObjet(const String& AProduit) override { return Format(Res(RS_ObjetConnexion_S), {AProduit}); }

private:
  String FUrl;
  String FNumeroHebergement;
  TXiUtilisateur* FXi;
};

} // namespace detail_mails_utilisateurs

using namespace detail_mails_utilisateurs;

void TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(IInformationApplication* AInformationApplication,
                                                       IAdminJournalEvenement* AAdminJournalEvenement) {
  std::lock_guard verrou(Verrou);
  delete Information;
  delete Journal;
  Information = AInformationApplication ? new TRef<IInformationApplication>(AInformationApplication) : nullptr;
  Journal = AAdminJournalEvenement ? new TRef<IAdminJournalEvenement>(AAdminJournalEvenement) : nullptr;
}

void TUtilitaireCP_EMailUtilisateurs::DefinirAdresseConsoleHebergement(const String& AAdresse) {
  std::lock_guard verrou(Verrou);
  delete AdresseConsole;
  AdresseConsole = nullptr;
  if (AAdresse.size() > 8 && SameText(StringView(AAdresse).substr(0, 8), u"https://"))
    AdresseConsole = new String(AAdresse);
}

void TUtilitaireCP_EMailUtilisateurs::Journaliser(const String& AMessage) {
  TRef<IAdminJournalEvenement> journal;
  {
    std::lock_guard verrou(Verrou);
    if (Journal) journal = *Journal;
  }
  if (journal) journal->AjouterEvenement({u"HIST"}, 2, AMessage);
}

String TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsUtilisateurs(TXiUtilisateur* AXiUtilisateur,
                                                                 const std::vector<uint32_t>& AListe,
                                                                 IConstructeurContenuMail* AConstructeur,
                                                                 IGestionEnvoiMail* AGestionEnvoiMail) {
  TRef<IInformationApplication> information = InformationCourante();
  if (!information) return String();
  try {
    std::unique_ptr<TEnvoiCourriersHtml> lot = NouveauLot(information.Get());
    const String produit = information->GetNomProduit();
    const String objet = AConstructeur->ConstruireObjet(produit);
    for (uint32_t numero : AListe) {
      TypeUtilisateur utilisateur;
      if (!AXiUtilisateur->Lire(numero, utilisateur)) continue;
      const String adresse = AXiUtilisateur->GetEmail(numero);
      if (!TOutilsAdresseMail::EstUtilisable(adresse)) continue;
      String texte;
      if (AConstructeur->ConstruireContenu(numero, utilisateur, produit, texte))
        AjouterCourrierUtilisateur(*lot, objet, texte, adresse);
    }
    return AGestionEnvoiMail->Envoyer(lot, false);
  } catch (const std::exception& e) {
    Journaliser(Res(RS_EchecEnvoiMailConnexion) + u" : " + MessageException(e));
    return String();
  }
}

String TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsConnexion(TXiUtilisateur* AXiUtilisateur,
                                                              const std::vector<uint32_t>& AListeUtilisateur,
                                                              IGestionEnvoiMail* AGestionEnvoiMail) {
  TRef<IConstructeurContenuMail> constructeur(Nouveau<TConstructeurMailConnexion>(AXiUtilisateur));
  return EnvoyerMailsUtilisateurs(AXiUtilisateur, AListeUtilisateur, constructeur.Get(), AGestionEnvoiMail);
}

String TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsAccesConsole(TXiUtilisateur* AXiUtilisateur,
                                                                 const std::vector<uint32_t>& AListeUtilisateur,
                                                                 const String& ANumeroHebergement,
                                                                 IGestionEnvoiMail* AGestionEnvoiMail) {
  if (!InformationCourante()) return String();
  String url;
  {
    std::lock_guard verrou(Verrou);
    if (AdresseConsole) url = *AdresseConsole;
  }
  if (url.empty()) {
    Journaliser(Res(RS_AdresseConsoleHebergementAbsente));
    return String();
  }
  TRef<IConstructeurContenuMail> constructeur(
      Nouveau<TConstructeurMailConsole>(url, ANumeroHebergement, AXiUtilisateur));
  return EnvoyerMailsUtilisateurs(AXiUtilisateur, AListeUtilisateur, constructeur.Get(), AGestionEnvoiMail);
}

String TUtilitaireCP_EMailUtilisateurs::EnvoyerMailCleAutorisation(TXiUtilisateur* AXiUtilisateur,
                                                                   uint32_t ANumeroUtilisateur,
                                                                   const String& AMotDePasseTelechargementCertificat,
                                                                   IGestionEnvoiMail* AGestionEnvoiMail) {
  TRef<IInformationApplication> information = InformationCourante();
  if (!information) return String();
  try {
    std::unique_ptr<TEnvoiCourriersHtml> lot = NouveauLot(information.Get());
    String texte = AvecSignature(Res(RS_MailCodeActivation));
    texte = Remplacer(texte, u"«CivPrenomNom»", AXiUtilisateur->GetLibelleUtilisateur(ANumeroUtilisateur, KFormeLibelle));
    texte = Remplacer(texte, u"«Produit»", information->GetNomProduit());
    texte = Remplacer(texte, u"«MotDePasse»", AMotDePasseTelechargementCertificat);
    AjouterCourrierUtilisateur(*lot, Res(RS_ObjetCodeActivation), TexteVersHtml(texte),
                               AXiUtilisateur->GetEmail(ANumeroUtilisateur));
    return AGestionEnvoiMail->Envoyer(lot, false);
  } catch (const std::exception& e) {
    Journaliser(Res(RS_EchecEnvoiMailConnexion) + u" : " + MessageException(e));
    return String();
  }
}

} // namespace Quorlin
