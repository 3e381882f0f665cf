#include "sessions/login/ResultatAuthentification.h"

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

namespace Quorlin {

namespace DetailResultatAuthentification {

constexpr size_t TailleIdDelegation = 16;

TGUID LireIdDelegation(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < TailleIdDelegation)
    throw EArgumentException(Res(RS_DonneesLoginDelegueTropCourtes_D), {static_cast<int32_t>(TailleIdDelegation)});
  return TGUID::DepuisOctets(AOctets);
}

// The identifier, then the obfuscated value as it is, compared exactly.
template <class T>
T LireDonneesPrefixeesParId(const TBytes& AData, TypeLoginOffusque T::*AValeur) {
  T r;
  r.IdParametresDelegation = LireIdDelegation(AData.data(), AData.size());
  TypeLoginOffusque& valeur = r.*AValeur;
  valeur.ValeurOffusquee.assign(AData.begin() + TailleIdDelegation, AData.end());
  valeur.ModeComparaison = TCompareOptions();
  return r;
}

} // namespace DetailResultatAuthentification

String TTypeErreurAuthentification::StrCode(TypeErreurAuthentification ATypeErreurAuthentification) {
  // In the enumeration's order.
  static const char16_t* const Codes[] = {
      u"11a", u"11b", u"12", u"13a", u"13b", u"13c", u"13d", u"13e", u"13f", u"13g", u"13h",
      u"21a", u"21b", u"22a", u"22b", u"23", u"24", u"25", u"31", u"32", u"33", u"34a", u"34b", u"34c",
      u"41", u"42a", u"42b", u"42c", u"42d", u"43", u"",
      u"Educnt_Academie", u"Educnt_Etablissement", u"Educnt_NonTrouve", u"Educnt_Responsabilite",
      u"Educnt_VecteurIdentite", u"Educnt_ErreurQuorlin", u"22c"};
  static_assert(std::size(Codes) == QlNombreValeurs(TypeErreurAuthentification{}));
  const size_t i = static_cast<size_t>(ATypeErreurAuthentification);
  return i < std::size(Codes) ? String(Codes[i]) : String();
}

std::unique_ptr<TResultatAuthentification> TResultatAuthentification::CreerSucces() {
  std::unique_ptr<TResultatAuthentification> r(new TResultatAuthentification());
  r->FEstUnSucces = true;
  r->FVecteurIdentite = std::make_unique<TypeVecteurIdentite>();
  return r;
}

std::unique_ptr<TResultatAuthentification> TResultatAuthentification::CreerEchec(
    String ATitre, String AMessage, String ATrace, TypeErreurAuthentification ATypeErreur) {
  std::unique_ptr<TResultatAuthentification> r(new TResultatAuthentification());
  r->FTitre = std::move(ATitre);
  r->FMessage = std::move(AMessage);
  r->FTrace = std::move(ATrace);
  r->FTypeErreur = ATypeErreur;
  return r;
}

void TResultatAuthentification::AjouterIdentite(const String& ACle, const String& AValeur) {
  if (FEstUnSucces && FVecteurIdentite) (*FVecteurIdentite)[ACle].push_back(AValeur);
}

bool TrouverValeursAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut,
                            std::vector<String>& AValeurs) {
  const auto it = AVecteur.find(AAttribut);
  if (it == AVecteur.end()) {
    AValeurs.clear();
    return false;
  }
  AValeurs = it->second;
  return true;
}

bool TrouverValeurUniqueAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut, String& AValeur) {
  const auto it = AVecteur.find(AAttribut);
  if (it == AVecteur.end() || it->second.size() != 1) {
    AValeur.clear();
    return false;
  }
  AValeur = it->second.front();
  return true;
}

bool TrouverLoginUniqueAttribut(const TypeVecteurIdentite& AVecteur, const String& AAttribut,
                                TypeLoginOffusque& ALogin) {
  String valeur;
  const bool trouve = TrouverValeurUniqueAttribut(AVecteur, AAttribut, valeur);
  ALogin = TypeLoginOffusque::Create(valeur);
  return trouve;
}

TypeDataLoginCas TypeDataLoginCas::Create(const TBytes& AData) {
  return DetailResultatAuthentification::LireDonneesPrefixeesParId<TypeDataLoginCas>(AData,
                                                                                     &TypeDataLoginCas::TicketCas);
}

TypeDataIdentifiantCas TypeDataIdentifiantCas::Create(const TBytes& AData) {
  return DetailResultatAuthentification::LireDonneesPrefixeesParId<TypeDataIdentifiantCas>(
      AData, &TypeDataIdentifiantCas::IdentifiantCas);
}

TypeDataLoginWsFed TypeDataLoginWsFed::Create(const TBytes& AData) {
  return DetailResultatAuthentification::LireDonneesPrefixeesParId<TypeDataLoginWsFed>(AData,
                                                                                       &TypeDataLoginWsFed::JetonSaml);
}

TypeDataLoginSaml TypeDataLoginSaml::Create(const TBytes& AData) {
  TBytesStream flux(AData);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
      Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TypeDataLoginSaml r;
  const TBytes id = formateur->LireBytes();
  r.IdParametresDelegation = DetailResultatAuthentification::LireIdDelegation(id.data(), id.size());
  r.Reponse = formateur->LireString();
  r.Signature = formateur->LireString();
  r.SigAlg = formateur->LireString();
  return r;
}

} // namespace Quorlin
