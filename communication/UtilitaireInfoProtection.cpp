#include "communication/UtilitaireInfoProtection.h"

#include "communication/UtilitairesIpHlpApi.h"
#include "foundation/EntitesSgml.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/reseau/Reseau.h"
#include "platform/systeme/SystemeExploitation.h"
#include "security/Hachage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <unistd.h>

namespace Quorlin {

namespace {

// Switches of the suite's programs that peers read in an identity.
const char16_t* const CommutateursConnus[] = {u"-SAV", u"/maj"};

// The run time's "%2.2x" writes capitals: 00:1A:2B:3C:4D:5E.
String TexteMac(const TBytes& AMac) {
  uint8_t octets[6];
  std::copy_n(AMac.begin(), 6, octets);
  return AdresseMacEnTexte(octets);
}

TObjetJson* Objet(IRefJsonObject* AInfoProtection) {
  return AInfoProtection ? AInfoProtection->ObjetJson() : nullptr;
}

// A member's value as text: a string as it stands, anything else as JSON.
bool TexteMembre(IRefJsonObject* AInfoProtection, const char* ANom, String& ATexte) {
  TObjetJson* o = Objet(AInfoProtection);
  if (!o || !o->is_object()) return false;
  auto it = o->find(ANom);
  if (it == o->end()) return false;
  ATexte = it->is_string() ? U(it->get_ref<const std::string&>()) : U(it->dump());
  return true;
}

// Reads one workstation fact; a failure is written in the member's place.
template <class F> bool Lire(TObjetJson& AObjet, const char* ANom, const F& ALire, String& AValeur) {
  try {
    AValeur = ALire();
    return true;
  } catch (const Exception& e) {
    AObjet[U8(Format(u"Exception_%0:s_%1:s", {U(ANom), e.ClassName()}))] = U8(e.Message());
  } catch (const std::exception& e) {
    AObjet[U8(Format(u"Exception_%0:s_%1:s", {U(ANom), u"Exception"}))] = e.what();
  }
  return false;
}

template <class E> E EnumerationDuMembre(IRefJsonObject* AInfoProtection, const char* ANom, E ADefaut) {
  String texte;
  if (!TexteMembre(AInfoProtection, ANom, texte)) return ADefaut;
  int64_t v = InfoType<E>().ValeurDuNom(texte);
  return v < 0 ? ADefaut : static_cast<E>(v);
}

String LigneDeCommandeConnue() {
  String programme = TPath::FichierProgramme();
  String ligne = programme.substr(programme.rfind(u'/') + 1);
  for (int32_t i = 1; i <= TLigneDeCommande::ParamCount(); ++i) {
    String p = TLigneDeCommande::ParamStr(i);
    for (const char16_t* c : CommutateursConnus)
      if (p == c) ligne += u' ' + p;
  }
  return ligne;
}

TBytes PremiereAdresseMac() {
  for (const TypeInterfaceReseau& i : InterfacesReseau()) {
    if (i.BoucleLocale || i.AdresseMateriel.size() != 6) continue;
    bool nulle = true;
    for (uint8_t o : i.AdresseMateriel) nulle = nulle && o == 0;
    if (!nulle) return i.AdresseMateriel;
  }
  return TBytes();
}

} // namespace

TypeSourcesInfoPoste TypeSourcesInfoPoste::DuSysteme() {
  TypeSourcesInfoPoste s;
  s.NomPoste = [] { return NomCompletPosteLocal(); };
  s.IdSessionWindows = [] { return UIntToStr(IdSessionWindowsProcessus()); };
  s.UtilisateurWindows = [] { return NomUtilisateurCourant(TypeFormatNomEtendu::NameSamCompatible); };
  s.Executable = [] { return TPath::FichierProgramme(); };
  s.LigneDeCommande = [] { return LigneDeCommandeConnue(); };
  s.ProcessId = [] { return uint32_t(getpid()); };
  s.AdresseMac = [] { return PremiereAdresseMac(); };
  s.AdressesIpLocales = [] { return AdressesIPv4DeLHoteEnUneLigne(); };
  return s;
}

TRef<IRefJsonObject> TUtilitaireInfoProtection::ConstruireInfoStd(IInformationApplication* AInfoApp) {
  TRef<IRefJsonObject> info = CreerRefJsonObject(nullptr, true);
  EcrireInfoApp(AInfoApp, info.Get());
  EcrireInfoBlacklistage(info.Get());
  EcrireInfoOS(info.Get());
  return info;
}

void TUtilitaireInfoProtection::EcrireInfoApp(IInformationApplication* AInfoApp, IRefJsonObject* AInfoProtection) {
  TObjetJson& o = *AInfoProtection->ObjetJson();
  o["IDProduit"] = U8(AInfoApp->GetNom());
  o["Produit"] = U8(NomValeur(AInfoApp->GetProduit()));
  o["Module"] = U8(NomValeur(AInfoApp->GetGenre()));
  o["Version"] = U8(AInfoApp->GetVersion().EnChaine(u"."));
  o["Plateforme"] = U8(NomValeur(AInfoApp->GetPlateforme()));
  o["Pays"] = U8(NomValeur(AInfoApp->GetPaysDistribution()));
}

void TUtilitaireInfoProtection::EcrireInfoBlacklistage(IRefJsonObject* AInfoProtection) {
  EcrireInfoBlacklistage(AInfoProtection, TypeSourcesInfoPoste::DuSysteme());
}

void TUtilitaireInfoProtection::EcrireInfoBlacklistage(IRefJsonObject* AInfoProtection,
                                                       const TypeSourcesInfoPoste& ASources) {
  TObjetJson& o = *AInfoProtection->ObjetJson();
  String poste, session, utilisateur, adresses;
  bool posteLu = Lire(o, "Poste", ASources.NomPoste, poste);
  if (posteLu && !poste.empty()) o["Poste"] = U8(poste);
  if (Lire(o, "IdSessionWindows", ASources.IdSessionWindows, session) && !session.empty())
    o["IdSessionWindows"] = U8(session);
  bool utilisateurLu = Lire(o, "UtilisateurWindows", ASources.UtilisateurWindows, utilisateur);
  if (utilisateurLu && !utilisateur.empty()) o["UtilisateurWindows"] = U8(utilisateur);
  o["Executable"] = U8(ASources.Executable());
  o["LigneDeCommande"] = U8(ASources.LigneDeCommande());
  o["ProcessID"] = ASources.ProcessId();
  TBytes mac = ASources.AdresseMac();
  String texteMac = mac.size() == 6 ? TexteMac(mac) : String();
  if (!texteMac.empty()) o["PremiereAdresseMac"] = U8(texteMac);
  if (Lire(o, "AdressesIPLocales", ASources.AdressesIpLocales, adresses) && !adresses.empty())
    o["AdressesIPLocales"] = U8(adresses);

  String cleAffaiblie;
  if (posteLu && !poste.empty()) cleAffaiblie += u'|' + poste;
  if (utilisateurLu && !utilisateur.empty()) cleAffaiblie += u'|' + utilisateur;
  String cle = texteMac.empty() ? cleAffaiblie : cleAffaiblie + u'|' + texteMac;
  if (!cle.empty()) o["IDBlacklistage"] = U8(OctetsVersHexa(HacherTexteMD5(cle), false));
  if (!cleAffaiblie.empty()) o["IDAffaibli"] = U8(OctetsVersHexa(HacherTexteMD5(cleAffaiblie), false));
}

void TUtilitaireInfoProtection::EcrireInfoOS(IRefJsonObject* AInfoProtection) {
  (*AInfoProtection->ObjetJson())["InformationsOS"] = U8(DescriptionVersionWindows());
}

TRef<IInformationApplication> TUtilitaireInfoProtection::LireInfoApp(IRefJsonObject* AInfoProtection,
                                                                     TypeOptionsLancementExecutable& AOptions) {
  AOptions = TypeOptionsLancementExecutable();
  String identifiant, texteVersion;
  TexteMembre(AInfoProtection, "IDProduit", identifiant);
  TypeVersion version;
  if (TexteMembre(AInfoProtection, "Version", texteVersion)) TypeVersion::TryDepuisChaine(texteVersion, version);
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      identifiant, EnumerationDuMembre(AInfoProtection, "Produit", TypeProduitQuorlin{}),
      EnumerationDuMembre(AInfoProtection, "Module", TypeGenreApplicationQuorlin::GAQ_Indefini), version,
      EnumerationDuMembre(AInfoProtection, "Plateforme", TypePlateforme{}),
      EnumerationDuMembre(AInfoProtection, "Pays", TypePaysDistribution{}), uint8_t(0)));
}

bool TUtilitaireInfoProtection::TryGetNomPoste(IRefJsonObject* AInfoProtection, String& ANomPoste) {
  return TexteMembre(AInfoProtection, "Poste", ANomPoste);
}

bool TUtilitaireInfoProtection::TryGetNomUtilisateurWindows(IRefJsonObject* AInfoProtection, String& ANom) {
  return TexteMembre(AInfoProtection, "UtilisateurWindows", ANom);
}

bool TUtilitaireInfoProtection::TryGetIdSessionWindows(IRefJsonObject* AInfoProtection, String& AIdSession) {
  return TexteMembre(AInfoProtection, "IdSessionWindows", AIdSession);
}

bool TUtilitaireInfoProtection::TryGetProcessId(IRefJsonObject* AInfoProtection, String& AProcessId) {
  return TexteMembre(AInfoProtection, "ProcessID", AProcessId);
}

bool TUtilitaireInfoProtection::TryGetInformationsOS(IRefJsonObject* AInfoProtection, String& AInformationsOS) {
  return TexteMembre(AInfoProtection, "InformationsOS", AInformationsOS);
}

bool TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(IRefJsonObject* AInfoProtection, String& ATexte) {
  String poste, utilisateur;
  if (!TryGetNomPoste(AInfoProtection, poste) || !TryGetNomUtilisateurWindows(AInfoProtection, utilisateur))
    return false;
  ATexte = poste + u" / " + utilisateur;
  return true;
}

bool TUtilitaireInfoProtection::TryGetNomPosteEtIdSessionWindows(IRefJsonObject* AInfoProtection, String& ATexte) {
  String poste, session;
  if (!TryGetNomPoste(AInfoProtection, poste) || !TryGetIdSessionWindows(AInfoProtection, session)) return false;
  ATexte = poste + u" / " + session;
  return true;
}

bool TUtilitaireInfoProtection::TryGetIDBlackListage(IRefJsonObject* AInfoProtection, TGUID& AIDBlackListage) {
  String texte;
  uint8_t octets[16];
  if (!TexteMembre(AInfoProtection, "IDBlacklistage", texte) || !TryHexaVersTampon(texte, octets, 16)) return false;
  AIDBlackListage = TGUID::DepuisOctets(octets);
  return true;
}

bool TUtilitaireInfoProtection::TryGetAdresseIp(IRefJsonObject* AInfoProtection, String& AAdresseIp) {
  String genre, distante;
  if (!TexteMembre(AInfoProtection, "type", genre)) return false;
  if (genre != u"tcp") {
    AAdresseIp.clear();
    return true;
  }
  if (!TexteMembre(AInfoProtection, "remoteaddress", distante)) return false;
  size_t fin = distante.find(distante.starts_with(u'[') ? u']' : u':');
  if (fin == String::npos) AAdresseIp.clear();
  else AAdresseIp = distante.substr(0, distante.starts_with(u'[') ? fin + 1 : fin);
  return true;
}

bool TUtilitaireInfoProtection::TryGetId(IRefJsonObject* AInfoProtection, String& AId) {
  return TexteMembre(AInfoProtection, "id", AId);
}

namespace {
String Exiger(bool (*ALire)(IRefJsonObject*, String&), IRefJsonObject* AInfoProtection) {
  String t;
  if (!ALire(AInfoProtection, t)) throw Exception(Res(RS_InformationsProtectionIncompletes));
  return t;
}
} // namespace

String TUtilitaireInfoProtection::GetNomPosteEtIdSessionWindows(IRefJsonObject* AInfoProtection) {
  return Exiger(&TryGetNomPosteEtIdSessionWindows, AInfoProtection);
}

String TUtilitaireInfoProtection::GetAdresseIp(IRefJsonObject* AInfoProtection) {
  return Exiger(&TryGetAdresseIp, AInfoProtection);
}

String TUtilitaireInfoProtection::GetId(IRefJsonObject* AInfoProtection) { return Exiger(&TryGetId, AInfoProtection); }

} // namespace Quorlin
