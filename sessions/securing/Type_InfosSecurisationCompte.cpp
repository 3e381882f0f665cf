#include "sessions/securing/Type_InfosSecurisationCompte.h"

namespace Quorlin {

TypeInfosSecurisationCompte TypeInfosSecurisationCompte::Create(const TypeMotDePasseOffusque& AIdentifiantSysteme) {
  TypeInfosSecurisationCompte r;
  r.FIdentifiantSysteme = AIdentifiantSysteme;
  r.FLibelleSysteme = TypeMotDePasseOffusque::Create(u"");
  r.FLibelleSaisi = TypeMotDePasseOffusque::Create(u"");
  r.FMotDePassePersonnalise = TypeMotDePasseOffusque::Create(u"");
  r.FCodePIN = TypeMotDePasseOffusque::Create(u"");
  r.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"");
  r.FAvecEnregistrementSource = true;
  return r;
}

TypeInfosSecurisationCompte TypeInfosSecurisationCompte::CreatePourAffectationMode(
    TypeModeGestionDoubleAuthentification AMode) {
  TypeInfosSecurisationCompte r = Create(TypeMotDePasseOffusque::Create(u""));
  r.FAvecEnregistrementSource = false;
  r.FCodePIN = TypeMotDePasseOffusque::Create(u"");
  r.AjouterAction(TypeActionIHMSecurisationCompte::AIHMSC_ChoixStrategie);
  r.FModeChoisi = AMode;
  return r;
}

TypeInfosSecurisationCompte TypeInfosSecurisationCompte::CreatePourAffectationCodePin(
    const TypeMotDePasseOffusque& ACodePIN) {
  TypeInfosSecurisationCompte r = Create(TypeMotDePasseOffusque::Create(u""));
  r.FAvecEnregistrementSource = false;
  r.AffecterCodePIN(ACodePIN, TypeActionIHMSecurisationCompte::AIHMSC_ChoixCodePINetSource);
  return r;
}

void TypeInfosSecurisationCompte::AjouterAction(TypeActionIHMSecurisationCompte AAction) {
  if (static_cast<unsigned>(AAction) <= 7) FActions.Inclure(AAction);
}

void TypeInfosSecurisationCompte::SupprimerAction(TypeActionIHMSecurisationCompte AAction) {
  if (static_cast<unsigned>(AAction) <= 7) FActions.Exclure(AAction);
}

void TypeInfosSecurisationCompte::AffecterCodePIN(const TypeMotDePasseOffusque& ACodePIN,
                                                  TypeActionIHMSecurisationCompte APourAction) {
  String clair = ACodePIN.GetEnClair();
  const bool assezLong = clair.size() >= TailleMinCodePIN;
  std::fill(clair.begin(), clair.end(), u'\0');
  if (!assezLong) return;
  FCodePIN = ACodePIN;
  AjouterAction(APourAction);
}

void TypeInfosSecurisationCompte::AffecterLibelleSaisi(const TypeMotDePasseOffusque& ALibelleSaisi) {
  if (!ALibelleSaisi.GetEnClair().empty()) FLibelleSaisi = ALibelleSaisi;
}

void TypeInfosSecurisationCompte::AffecterEmail(StringView AEmail) {
  const size_t arobase = AEmail.find(u'@');
  if (arobase == StringView::npos) {
    FEmailOcculte.clear();
    return;
  }
  FEmailOcculte = String(AEmail.substr(0, std::min<size_t>(2, arobase))) + u"***" + String(AEmail.substr(arobase));
}

void TypeInfosSecurisationCompte::AffecterValeursSystemes(TypeGenreSourceConnexion AGenreSourceConnexion,
                                                          const TypeMotDePasseOffusque& AIdentifiantSysteme,
                                                          const TypeMotDePasseOffusque& ALibelleSysteme) {
  FGenreSourceConnexion = AGenreSourceConnexion;
  FIdentifiantSysteme = AIdentifiantSysteme;
  FLibelleSysteme = ALibelleSysteme;
}

TypeInfosIHMSecurisationCompte TypeInfosIHMSecurisationCompte::Create(
    const TypeMotDePasseOffusque& AIdentifiantSysteme) {
  TypeInfosIHMSecurisationCompte r;
  r.Infos = TypeInfosSecurisationCompte::Create(AIdentifiantSysteme);
  return r;
}

String LibelleGenreSourceConnexion(TypeGenreSourceConnexion AGenre) {
  switch (AGenre) {
    case TypeGenreSourceConnexion::GSC_ClientLourd: return Res(RS_GenreSourceClientLourd);
    case TypeGenreSourceConnexion::GSC_ApplicationMobile: return Res(RS_GenreSourceApplicationMobile);
    case TypeGenreSourceConnexion::GSC_Navigateur: return Res(RS_GenreSourceNavigateur);
  }
  return String();
}

} // namespace Quorlin
