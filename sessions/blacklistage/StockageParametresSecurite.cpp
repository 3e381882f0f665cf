#include "sessions/blacklistage/StockageParametresSecurite.h"

#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace DetailStockageParametresSecurite {

const std::vector<String> CategoriesParametresSecurite{u"SECURITE"};

// The kind names of the first layout, by kind; the last kind has none.
constexpr const char16_t* NomsGenresV1[] = {
    u"ParametreSecuriteClientServeur_AdresseControlee",  u"ParametreSecuriteClientServeur_AdressePrivilegiee",
    u"ParametreSecuriteClientServeur_AdresseInderdite",  u"ParametreSecuriteClientServeur_AdresseServeur",
    u"ParametreSecuriteClientServeur_AdresseServeurHttp", u"ParametreSecuriteClientServeur_AdresseRelais",
    u"ParametreSecuriteClientServeur_AdresseServiceWeb",  u"ParametreSecuriteClientServeur_AdresseClient"};

TypeParametreSecuriteClientServeur GenreDeNomV1(const String& ANom) {
  for (size_t i = 0; i < std::size(NomsGenresV1); ++i)
    if (ANom == NomsGenresV1[i]) return static_cast<TypeParametreSecuriteClientServeur>(i);
  throw Exception(Res(RS_GenreParametreSecuriteInconnu));
}

// The text before the first separator; the rest stays in ATexte (empty when
// there is no separator).
String PrendreChamp(String& ATexte, char16_t ASeparateur) {
  const size_t p = ATexte.find(ASeparateur);
  String champ = ATexte.substr(0, p);
  ATexte = p == String::npos ? String() : ATexte.substr(p + 1);
  return champ;
}

bool BooleenOuDefaut(const String& ATexte, bool ADefaut) {
  const String t = Trim(ATexte);
  if (SameText(t, u"true") || t == u"1") return true;
  if (SameText(t, u"false") || t == u"0") return false;
  return ADefaut;
}

bool BooleenFils(const TNoeudXml& ASection, StringView ANom, bool ADefaut) {
  TNoeudXml fils = TXMLUtils::NoeudXPath(ASection, ANom);
  return fils ? BooleenOuDefaut(fils.Texte(), ADefaut) : ADefaut;
}

// A range both of whose ends read as addresses of one length, in order.
bool PlageValide(const String& ADebut, const String& AFin, TypePlageIp& APlage) {
  TBytes debut, fin;
  if (!TryChaineVersAdresseIp(ADebut, debut) || !TryChaineVersAdresseIp(AFin, fin)) return false;
  debut = NormaliserAdresseIp(debut);
  fin = NormaliserAdresseIp(fin);
  if (debut.empty() || debut.size() != fin.size() || ComparerAdressesIp(debut, fin) > 0) return false;
  APlage = TypePlageIp{std::move(debut), std::move(fin)};
  return true;
}

} // namespace DetailStockageParametresSecurite

using namespace DetailStockageParametresSecurite;

TStockageParametresSecurite::TStockageParametresSecurite(IPersistanceParametresApplicatif* APersistance,
                                                         TBlackListageClientServeur* ABlackListageClientServeur,
                                                         int32_t* ANiveauSecurite,
                                                         IAdminJournalEvenement* AJournalEvenements)
    : FPersistance(APersistance), FBlackListageClientServeur(ABlackListageClientServeur),
      FNiveauSecurite(ANiveauSecurite), FJournalEvenements(AJournalEvenements) {}

// The entry goes into the journal's line escaped: a settings file edited by
// hand may hold line breaks or quotes.
void TStockageParametresSecurite::Ignorer(const String& AEntree, const String& ARaison) {
  if (!FJournalEvenements) return;
  try {
    FJournalEvenements->AjouterEvenement(CategoriesParametresSecurite, 1,
                                         Format(Res(RS_EntreeParametresSecuriteIgnoree_SS),
                                                {EchapperTexteJson(AEntree), EchapperTexteJson(ARaison)}));
  } catch (...) {
    // The settings matter more than the record of the skipped line.
  }
}

void TStockageParametresSecurite::Lire() {
  if (!FPersistance) return;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  if (!FPersistance->AtteindreNoeud(NomSectionParametresSecurite, section, modele, version) &&
      !FPersistance->AtteindreNoeud(NomSectionParametresSecuriteV1, section, modele, version))
    return;
  bool complet = true;
  if (version == 1) complet = LireSectionV1(section);
  else if (version == 2) complet = LireSectionV2(section);
  if (modele || version != 2 || !complet) Ecrire();
}

bool TStockageParametresSecurite::LireSectionV1(const TNoeudXml& ASection) {
  bool complet = true;
  for (TNoeudXml fils = ASection.PremierFils(); fils; fils = fils.Suivant()) {
    if (fils.Genre() != TypeNoeudXml::nxElement) continue;
    if (fils.Nom() == u"TOUSPARAMETRES") complet = LireParametresV1(fils.Texte()) && complet;
    else if (fils.Nom() == u"MODEPASDEBLACKLISTAGE")
      FBlackListageClientServeur->SetModePasDeBlacklistage(
          BooleenOuDefaut(fils.Texte(), FBlackListageClientServeur->ModePasDeBlacklistage()));
  }
  return complet;
}

bool TStockageParametresSecurite::LireParametresV1(const String& ATexte) {
  String reste = ATexte;
  if (PrendreChamp(reste, u';') != u"version 1.0") return true;
  TypePlagesIpBlacklistage plages;
  bool complet = true;
  for (;;) {
    const String entree = PrendreChamp(reste, u';');
    if (entree.empty()) break;
    String champs = entree;
    const String genre = PrendreChamp(champs, u':');
    try {
      if (genre == u"IP") {
        LireEntreeIPV1(champs, plages);
      } else if (genre == u"BOOLEAN") {
        const String nom = PrendreChamp(champs, u':');
        const bool valeur = StrToInt(champs) != 0;
        if (nom == u"GererParInterdiction") FBlackListageClientServeur->SetGererParInterdiction(valeur);
        else if (nom == u"FiltrageDesApplications") FBlackListageClientServeur->SetFiltrageDesApplications(valeur);
      } else if (genre == u"NiveauSecurite") {
        *FNiveauSecurite = StrToInt(champs);
      }
    } catch (const Exception& e) {
      Ignorer(entree, e.Message());
      complet = false;
    }
  }
  FBlackListageClientServeur->SetBlocsIpBlacklistage(BlocsIpBlacklistageDePlages(plages));
  return complet;
}

bool TStockageParametresSecurite::LireEntreeIPV1(const String& AEntree, TypePlagesIpBlacklistage& APlages) {
  String reste = AEntree;
  const String debut = PrendreChamp(reste, u':');
  String fin = PrendreChamp(reste, u':');
  const String genre = PrendreChamp(reste, u':');
  const String interdit = PrendreChamp(reste, u':');
  if (!debut.empty() || !fin.empty()) {
    const auto g = GenreDeNomV1(genre);
    if (fin.empty()) fin = debut;
    TypePlageIp plage;
    if (!PlageValide(debut, fin, plage)) return false;
    AjouterPlageIp(APlages[static_cast<size_t>(g)], plage);
    return true;
  }
  FBlackListageClientServeur->InterdireApplication(GenreDeNomV1(genre), GenreDeNomV1(interdit));
  return true;
}

bool TStockageParametresSecurite::LireSectionV2(const TNoeudXml& ASection) {
  TBlackListageClientServeur& moteur = *FBlackListageClientServeur;
  moteur.SetBlocsIpBlacklistage(TypeBlocsIpBlacklistage{});
  const int32_t niveau = TXMLUtils::ValeurInt(ASection, u"NiveauSecurite", *FNiveauSecurite);
  if (niveau >= 1 && niveau <= 4) *FNiveauSecurite = niveau;
  moteur.SetFiltrageDesApplications(BooleenFils(ASection, u"FiltrageDesApplications", moteur.FiltrageDesApplications()));
  moteur.SetGererParInterdiction(BooleenFils(ASection, u"GererParInterdiction", moteur.GererParInterdiction()));
  TypeParametreInterdictionApplication interdiction;
  interdiction.FValeur =
      TXMLUtils::ValeurCardinal(ASection, u"InterdictionApplication", moteur.InterdictionApplication().FValeur);
  moteur.SetModePasDeBlacklistage(BooleenFils(ASection, u"ModePasDeBlacklistage", moteur.ModePasDeBlacklistage()));
  moteur.SetModeBlackListageMachine(BooleenFils(ASection, u"ActiverModeMachine", moteur.ModeBlackListageMachine()));

  TypePlagesIpBlacklistage plages;
  bool complet = true;
  for (const TNoeudXml& ip : TXMLUtils::NoeudsXPath(ASection, u"AdressesIPBlacklistage/IP")) {
    const String nomGenre = ip.Attribut(u"genre");
    const int64_t genre = InfoType<TypeParametreSecuriteClientServeur>().ValeurDuNom(nomGenre);
    if (genre < 0 || genre >= int64_t(NombreParametresSecuriteClientServeur)) {
      Ignorer(ip.EnTexte(), Res(RS_GenreParametreSecuriteInconnu));
      complet = false;
      continue;
    }
    // Older writers named the first address "adresse".
    String debut;
    for (const TNoeudXml& attribut : ip.Attributs())
      if (attribut.Nom() == u"adresse" || attribut.Nom() == u"debut") {
        debut = attribut.Valeur();
        break;
      }
    String fin = ip.Attribut(u"fin");
    if (fin.empty()) fin = debut;
    TypePlageIp plage;
    if (PlageValide(debut, fin, plage)) AjouterPlageIp(plages[size_t(genre)], plage);
  }
  moteur.SetInterdictionApplication(interdiction);
  moteur.SetBlocsIpBlacklistage(BlocsIpBlacklistageDePlages(plages));
  return complet;
}

void TStockageParametresSecurite::Ecrire() {
  if (!FPersistance) return;
  TNoeudXml ancienne;
  bool modele = false;
  int32_t version = 0;
  if (FPersistance->AtteindreNoeud(NomSectionParametresSecuriteV1, ancienne, modele, version) && !modele)
    ancienne.Detacher();
  TNoeudXml section = FPersistance->AjouterNoeud(NomSectionParametresSecurite, 2, true);
  if (section) EcrireSection(section);
  FPersistance->EcrireFichier();
}

void TStockageParametresSecurite::EcrireSection(TNoeudXml& ASection) const {
  const TBlackListageClientServeur& moteur = *FBlackListageClientServeur;
  TXMLUtils::AjouterNoeudInt(ASection, u"NiveauSecurite", *FNiveauSecurite);
  TXMLUtils::AjouterNoeudBool(ASection, u"FiltrageDesApplications", moteur.FiltrageDesApplications());
  TXMLUtils::AjouterNoeudBool(ASection, u"GererParInterdiction", moteur.GererParInterdiction());
  TXMLUtils::AjouterNoeudCard(ASection, u"InterdictionApplication", moteur.InterdictionApplication().FValeur);
  TXMLUtils::AjouterNoeudBool(ASection, u"ModePasDeBlacklistage", moteur.ModePasDeBlacklistage());
  TXMLUtils::AjouterNoeudBool(ASection, u"ActiverModeMachine", moteur.ModeBlackListageMachine());
  TNoeudXml adresses = TXMLUtils::AjouterNoeudFils(ASection, u"AdressesIPBlacklistage");
  const TypeBlocsIpBlacklistage& blocs = moteur.BlocsIpBlacklistage();
  for (size_t genre = 0; genre < NombreParametresSecuriteClientServeur; ++genre) {
    for (const TypePlageIp& plage : BlocsVersPlages(blocs[genre])) {
      TNoeudXml ip = TXMLUtils::AjouterNoeudFils(adresses, u"IP");
      ip.AffecterAttribut(u"genre", NomValeur(static_cast<TypeParametreSecuriteClientServeur>(genre)));
      ip.AffecterAttribut(u"debut", AdresseIpVersChaine(plage.Debut));
      ip.AffecterAttribut(u"fin", AdresseIpVersChaine(plage.Fin));
    }
  }
}

} // namespace Quorlin
