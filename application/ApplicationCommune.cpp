#include "application/ApplicationCommune.h"

#include "communication/GestionnaireInterlocuteurs.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/GestionIcu.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

namespace {
constexpr char16_t KApplicationCommuneNamespaceEssai[] = u"urn:quorlin:essai-parseur-xml";
} // namespace

void TAdminJournalEvenementSysteme::AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut,
                                                     const String& AMessage) {
  TypeEvenementSysteme evenement;
  evenement.Genre = AStatut == 0   ? TypeGenreEvenementSysteme::gesInformation
                    : AStatut == 1 ? TypeGenreEvenementSysteme::gesAvertissement
                                   : TypeGenreEvenementSysteme::gesErreur;
  for (const String& categorie : ACategories) evenement.Message += u"[" + categorie + u"] ";
  evenement.Message += AMessage;
  EcrireEvenementSysteme(evenement);
}

void VerifierParseurXml() {
  int32_t code = 0;
  try {
    TDocumentXml document = TDocumentXml::Nouveau();
    document.DefinirDeclaration(u"1.0", u"UTF-8");
    TNoeudXml element = document.CreerElementNS(KApplicationCommuneNamespaceEssai, u"element");
    element.AjouterFils(document.CreerTexte(u"valeur"));
    TNoeudXml racine = document.CreerElement(u"racine");
    racine.AjouterFils(element);
    document.AjouterFils(racine);

    code = 1;
    const TBytes octets = document.EnOctets();
    if (octets.size() <= 5 || std::string(octets.begin(), octets.begin() + 5) != "<?xml")
      throw Exception(Res(RS_XmlEnteteManquant));

    code = 2;
    TContexteXPath xpath;
    xpath.DeclarerNamespace(u"truc", KApplicationCommuneNamespaceEssai);
    TNoeudXml texte = xpath.SelectionnerPremier(document.Racine(), u"//truc:element/text()");
    if (!texte || texte.Valeur() != u"valeur") throw Exception(Res(RS_XmlSelection));

    code = 3;
    texte = xpath.SelectionnerPremier(document.Racine(), u"//*[name()=\"element\"]/text()");
    if (!texte || texte.Valeur() != u"valeur") throw Exception(Res(RS_XmlSelection));

    code = 4;
    if (element.Fils().empty() || !element.Fils().front()) throw Exception(Res(RS_XmlSelection));
  } catch (const Exception&) {
    throw Exception(Format(Res(RS_XmlIntrouvable_D), {code}));
  }
}

void TApplicationCommuneQuorlin::Initialiser() {
  TApplicationQuorlinVcl::Initialiser();
  DossierSpecial();
  TRef<IGestionIcu> icu = FDictionnaireExtensions->Get<IGestionIcu>(false);
  TRef<IInformationApplication> information = InformationApplication();
  VerifierParseurXml();
  if (information->GetVersion() > TypeVersion{2025} && !icu->IcuDisponible()) throw Exception(Res(RS_IcuNonChargee));
  if (information->GetPaysDistributionParDefaut()) throw Exception(Res(RS_InstallationIncorrecteCommune));
  TRef<IGestionnaireInterlocuteurs> interlocuteurs(Nouveau<TGestionnaireInterlocuteurs>());
  AjouterExtension(IGestionnaireInterlocuteurs::IID, interlocuteurs.Get());
  TRef<IAdminJournalEvenement> journal(Nouveau<TAdminJournalEvenementSysteme>());
  AjouterExtension(IAdminJournalEvenement::IID, journal.Get());
}

void TApplicationCommuneQuorlin::Finaliser() {
  SupprimerExtension(IAdminJournalEvenement::IID);
  SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  TApplicationQuorlinVcl::Finaliser();
}

} // namespace Quorlin
