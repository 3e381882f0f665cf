// The user groups and the users' assignments to them on each data server,
// the assignment models, the profile file as a whole, and the password and
// double-authentication policy.
#include "http/soap/SWGestionUtilisateurs.h"
#include "http/handlers/SWServicesSimples.h"

#include "common/foundation/InformationApplication.h"
#include "database/bases/I_SessionUtilisateur.h"
#include "database/tables/CustomXi.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/InfoType.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_Modeles.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/services/ServiceAffectations.h"

#include <algorithm>
#include <bit>
#include <set>

namespace Quorlin {

namespace {

// The profile file is copied out by blocks of this size.
constexpr int64_t TailleBlocFluxProfilsSWGU = 0x100000;
// The least a password policy may ask for.
constexpr int32_t TailleMinimaleMotDePasseSWGU = 12;
constexpr int32_t NombreMinimalCriteresSWGU = 3;
// The options that travel and are kept: bits 0 to 4.
constexpr int32_t NombreOptionsSaisieSWGU = 5;

// Exact value names of an enumeration, or the message naming the text.
template <class E> E LireEnumerationSWGU(const String& ANom, const String& AMessage) {
  const std::vector<String>& noms = InfoType<E>().NomsValeurs;
  const auto p = std::find(noms.begin(), noms.end(), ANom);
  if (p == noms.end()) throw Exception(Format(AMessage, {ANom}));
  return static_cast<E>(p - noms.begin());
}

TypeGenreIndividuAuthentifiable LireGenreSWGU(const String& ANom) {
  return LireEnumerationSWGU<TypeGenreIndividuAuthentifiable>(ANom, Res(RS_NEstPasUnGenreIndividu_S));
}

TValeurSoap ValeurInfosGroupesSWGU(const std::vector<TInfosGroupe>& AInfos) {
  TValeurSoap v;
  for (const TInfosGroupe& i : AInfos) v.Fils.push_back(TValeurSoap::Objet({ValeurSoap(i.Nom), ValeurIdentsSoap(i.ListeUtilisateurs)}));
  return v;
}

} // namespace

// --- Groups and assignments ------------------------------------------------------------------------------

std::vector<TGroupeUtilisateurs> TSWGestionUtilisateurs::GetListeGroupesUtilisateur() {
  TXiGroupeUtilisateurs* groupes = BaseExigee().GroupeUtilisateurs();
  std::vector<TGroupeUtilisateurs> liste;
  for (uint32_t numero : groupes->NumerosParNom()) {
    const TypeGroupeUtilisateurs g = groupes->Get(numero);
    liste.push_back({g.Nom, g.Autorisations == TypeGenreAutorisation::GA_Admin});
  }
  return liste;
}

std::vector<TInfosGroupe> TSWGestionUtilisateurs::GetListeInfosGroupeDuServeurDonnees(const String& AGuidServeurDonnees) {
  TXiGroupeUtilisateurs* groupes = BaseExigee().GroupeUtilisateurs();
  std::vector<TInfosGroupe> infos;
  for (uint32_t numero : groupes->NumerosParNom()) {
    const String nom = groupes->Get(numero).Nom;
    std::vector<uint32_t> utilisateurs = GetListeUtilisateursDuGroupeEtServeurDonnees(AGuidServeurDonnees, nom);
    if (!utilisateurs.empty()) infos.push_back({nom, std::move(utilisateurs)});
  }
  return infos;
}

std::vector<uint32_t> TSWGestionUtilisateurs::GetListeUtilisateursDuGroupeEtServeurDonnees(
    const String& AGuidServeurDonnees, const String& AGroupeUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t serveur = base.ServeurDonnees()->NumeroParGUID(AGuidServeurDonnees);
  const uint32_t groupe = base.GroupeUtilisateurs()->NumeroParNom(AGroupeUtilisateur);
  if (serveur == 0 || groupe == 0) return {};
  return IdentsParNom(base.AffectationUtilisateur()->NumerosUtilisateursParGroupeEtServeur(groupe, serveur));
}

std::vector<uint32_t> TSWGestionUtilisateurs::GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe(
    const String& AGuidServeurDonnees, const String& AGroupeUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  TXiUtilisateur* utilisateurs = base.Utilisateur();
  const uint32_t serveur = base.ServeurDonnees()->NumeroParGUID(AGuidServeurDonnees);
  const uint32_t groupe = base.GroupeUtilisateurs()->NumeroParNom(AGroupeUtilisateur);
  const std::vector<uint32_t> tous = utilisateurs->GetNumeros();
  if (tous.empty()) return {};
  const bool administrateurs = base.GroupeUtilisateurs()->Get(groupe).Autorisations == TypeGenreAutorisation::GA_Admin;
  std::vector<uint32_t> retenus;
  for (uint32_t numero : tous) {
    const TypeFonctionsUtilisateur fonctions = utilisateurs->GetFonctionsUtilisateur(numero);
    if (administrateurs ? !fonctions.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)
                        : fonctions.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur))
      continue;
    if (utilisateurs->EstUtilisateurInitial(numero)) continue;
    const uint32_t actuel = base.AffectationUtilisateur()->NumeroGroupeUtilisateurs(numero, serveur);
    if (actuel == 0 || actuel == groupe) retenus.push_back(numero);
  }
  return IdentsParNom(retenus);
}

namespace {

// The users' numbers as a set: ascending, each once.
std::vector<uint32_t> EnsembleNumerosSWGU(std::vector<uint32_t> ANumeros) {
  std::sort(ANumeros.begin(), ANumeros.end());
  ANumeros.erase(std::unique(ANumeros.begin(), ANumeros.end()), ANumeros.end());
  return ANumeros;
}

TRef<IServiceAffectationUtilisateur> ServiceAffectationSWGU(TBaseXiUTI& ABase) {
  TRef<IServiceAffectationUtilisateur> service = Supports<IServiceAffectationUtilisateur>(ABase.GetServiceAffectationUtilisateur());
  if (!service) LeverDroitsInsuffisants();
  return service;
}

} // namespace

void TSWGestionUtilisateurs::AffecterUtilisateursAuServeurDonneesEtGroupe(const std::vector<uint32_t>& AIdentsUtilisateur,
                                                                          const String& AGuidServeurDonnees,
                                                                          const String& AGroupeUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  ServiceAffectationSWGU(base)->AffecterTableauUtilisateursAuGroupe(
      base.ServeurDonnees()->NumeroParGUID(AGuidServeurDonnees),
      EnsembleNumerosSWGU(NumerosUtilisateurs(AIdentsUtilisateur)),
      base.GroupeUtilisateurs()->NumeroParNom(AGroupeUtilisateur));
}

void TSWGestionUtilisateurs::SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe(
    const std::vector<uint32_t>& AIdentsUtilisateurs, const String& AGuidServeurDonnees,
    const String& AGroupeUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  ServiceAffectationSWGU(base)->RetirerTableauUtilisateursDuGroupe(
      base.ServeurDonnees()->NumeroParGUID(AGuidServeurDonnees),
      EnsembleNumerosSWGU(NumerosUtilisateurs(AIdentsUtilisateurs)),
      base.GroupeUtilisateurs()->NumeroParNom(AGroupeUtilisateur));
}

// --- Assignment models -----------------------------------------------------------------------------------

std::vector<String> TSWGestionUtilisateurs::GetListeModelesUtilisateur() {
  TXiModeleServeurDonnees* modeles = BaseExigee().ModeleServeurDonnees();
  std::vector<String> noms;
  for (uint32_t numero : modeles->NumerosParNom()) noms.push_back(modeles->Get(numero).NomModeleServeurDonnees);
  return noms;
}

void TSWGestionUtilisateurs::AppliquerModeleAuServeurDonnees(const String& AGUIDServeurDonnees, const String& ANomModele) {
  TBaseXiUTI& base = BaseExigee();
  base.GetServiceServeurDonnees()->AppliquerUnModele(base.ServeurDonnees()->NumeroParGUID(AGUIDServeurDonnees),
                                                      base.ModeleServeurDonnees()->NumeroParNom(ANomModele));
}

namespace {

TRef<IServiceModeleServeurDonnees> ServiceModeleSWGU(TBaseXiUTI& ABase) {
  TRef<IServiceModeleServeurDonnees> service =
      Supports<IServiceModeleServeurDonnees>(ABase.GetService(IServiceModeleServeurDonnees::IID));
  if (!service) LeverDroitsInsuffisants();
  return service;
}

} // namespace

void TSWGestionUtilisateurs::CreerModeleAPartirDuServeurDonnees(const String& AGUIDServeurDonnees,
                                                                const String& ANomModele) {
  TBaseXiUTI& base = BaseExigee();
  // Only a name already taken is reported as such: other refusals (rights
  // first) keep their own message.
  if (base.ModeleServeurDonnees()->NumeroParNom(ANomModele) != 0) throw Exception(Res(RS_ModeleExisteDeja));
  uint32_t numero = 0;
  ServiceModeleSWGU(base)->CreerDepuisServeurDonneesEtNom(base.ServeurDonnees()->NumeroParGUID(AGUIDServeurDonnees),
                                                          ANomModele, numero);
}

void TSWGestionUtilisateurs::SupprimerModele(const String& ANomModele) {
  TBaseXiUTI& base = BaseExigee();
  ServiceModeleSWGU(base)->Supprimer(base.ModeleServeurDonnees()->NumeroParNom(ANomModele));
}

std::vector<uint32_t> TSWGestionUtilisateurs::GetIdentsUtilisateursDuModeleEtGroupe(const String& ANomModele,
                                                                                     const String& AGroupeUtilisateur) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t modele = base.ModeleServeurDonnees()->NumeroParNom(ANomModele);
  const uint32_t groupe = base.GroupeUtilisateurs()->NumeroParNom(AGroupeUtilisateur);
  if (modele == 0 || groupe == 0) return {};
  return IdentsParNom(base.ModeleAffectationUtilisateur()->GetUtilisateursParModeleEtGroupe(modele, groupe));
}

std::vector<TInfosGroupe> TSWGestionUtilisateurs::GetInfosGroupeDuModele(const String& ANomModele) {
  TBaseXiUTI& base = BaseExigee();
  const uint32_t modele = base.ModeleServeurDonnees()->NumeroParNom(ANomModele);
  std::vector<TInfosGroupe> infos;
  if (modele == 0) return infos;
  for (uint32_t groupe : base.ModeleAffectationUtilisateur()->GetGroupesParModeleServeurDonnees(modele)) {
    TypeGroupeUtilisateurs g;
    if (!base.GroupeUtilisateurs()->TryGetArticle(groupe, g)) continue;
    std::vector<uint32_t> utilisateurs = GetIdentsUtilisateursDuModeleEtGroupe(ANomModele, g.Nom);
    if (!utilisateurs.empty()) infos.push_back({g.Nom, std::move(utilisateurs)});
  }
  return infos;
}

// --- Profile file ----------------------------------------------------------------------------------------

void TSWGestionUtilisateurs::EcrireFichierProfils() {
  if (!FGestionNetBaseUtilisateurs->Enregistrer()) throw Exception(Res(RS_ProblemeFichierProfils));
}

void TSWGestionUtilisateurs::RemplacerFichierProfils(const String& AFichierProfil) {
  // A bare name, taken from the import folder beside the profile file: a
  // caller cannot make the controller read any other file of its machine.
  if (!EstNomFichierSimple(AFichierProfil))
    throw Exception(Format(Res(RS_FichierProfilsHorsImport_S), {AFichierProfil}));
  const String dossier = TSWGestionProfilsUtilisateurs::DossierImport(FGestionNetBaseUtilisateurs->GetNomFichier());
  if (!FGestionNetBaseUtilisateurs->RemplacerBase(dossier + u"/" + AFichierProfil))
    throw Exception(Res(RS_EchecRemplacement));
}

TBytes TSWGestionUtilisateurs::GetFluxBaseProfils() {
  TBytes octets;
  TStream* flux = FGestionNetBaseUtilisateurs->FluxFichier();
  if (!flux) return octets;
  // The engine appends to this stream: its position is given back.
  TGardePositionFlux garde(*flux);
  flux->SetPosition(0);
  TBytes bloc(static_cast<size_t>(TailleBlocFluxProfilsSWGU));
  for (;;) {
    const int64_t lus = flux->Read(bloc.data(), TailleBlocFluxProfilsSWGU);
    if (lus <= 0) break;
    octets.insert(octets.end(), bloc.begin(), bloc.begin() + lus);
  }
  return octets;
}

// --- Password and double-authentication policy -------------------------------------------------------------

TOptionSaisieMotDePasse TSWGestionUtilisateurs::GetOptionSaisieMotDePasse() {
  TOptionSaisieMotDePasse option;
  TBaseXiUTI* base = Base();
  if (!base) return option;
  const TypePolitiqueSecurite politique =
      base->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  option.TailleMinMotDePasse = politique.TailleMinMotDePasse;
  for (int32_t i = 0; i < NombreOptionsSaisieSWGU; ++i)
    if (politique.OptionsGenerationMotDePasse.Contient(static_cast<TypeOptionGenerationMotDePasse>(i)))
      option.Options |= 1 << i;
  return option;
}

void TSWGestionUtilisateurs::SetOptionSaisieMotDePasse(const String& AGenreIndividuAuthentifiable,
                                                       const TOptionSaisieMotDePasse& AOptionSaisieMotDePasse) {
  const TypeGenreIndividuAuthentifiable genre = LireGenreSWGU(AGenreIndividuAuthentifiable);
  TBaseXiUTI* base = Base();
  if (!base) return;
  // Only the options that exist count and are kept: bits past them would
  // pass for criteria and leave the policy without any.
  const uint8_t bits = static_cast<uint8_t>(AOptionSaisieMotDePasse.Options & ((1 << NombreOptionsSaisieSWGU) - 1));
  // The size first, with its own bounds: a password field takes no more.
  if (AOptionSaisieMotDePasse.TailleMinMotDePasse < TailleMinimaleMotDePasseSWGU ||
      AOptionSaisieMotDePasse.TailleMinMotDePasse > TailleMaxMotDePasse)
    throw Exception(Format(Res(RS_TailleMinMotDePasseHorsBornes_DDD),
                           {TailleMinimaleMotDePasseSWGU, TailleMaxMotDePasse, TailleMaxMotDePasse}));
  if (std::popcount(bits) < NombreMinimalCriteresSWGU)
    throw Exception(FInfosApplication && !FInfosApplication->AvecLibellesEtatDeLArt() ? Res(RS_ComplexiteCNIL)
                                                                                        : Res(RS_ComplexiteEtatDeLArt));
  TypeOptionsGenerationMotDePasse options;
  for (int32_t i = 0; i < NombreOptionsSaisieSWGU; ++i)
    if (bits & (1 << i)) options.Inclure(static_cast<TypeOptionGenerationMotDePasse>(i));
  TRef<IServicePolitiqueSecurite> service = base->GetServicePolitiqueSecurite();
  service->ModifierOptionsGenerationMotDePasse(genre, options);
  service->ModifierTailleMinMotDePasse(genre, AOptionSaisieMotDePasse.TailleMinMotDePasse);
}

std::vector<String> TSWGestionUtilisateurs::GetModesGestionDoubleAuthentification(
    const String& AGenreIndividuAuthentifiable) {
  const TypeGenreIndividuAuthentifiable genre = LireGenreSWGU(AGenreIndividuAuthentifiable);
  std::vector<String> noms;
  TBaseXiUTI* base = Base();
  if (!base) return noms;
  const TypeModesGestionDoubleAuthentification modes = base->PolitiqueSecurite()->GetPolitique(genre).ModesDoubleAuthentification;
  const std::vector<String>& tous = InfoType<TypeModeGestionDoubleAuthentification>().NomsValeurs;
  for (size_t i = 0; i < tous.size(); ++i)
    if (modes.Contient(static_cast<TypeModeGestionDoubleAuthentification>(i))) noms.push_back(tous[i]);
  return noms;
}

void TSWGestionUtilisateurs::SetModesGestionDoubleAuthentification(const String& AGenreIndividuAuthentifiable,
                                                                   const std::vector<String>& AModes) {
  const TypeGenreIndividuAuthentifiable genre = LireGenreSWGU(AGenreIndividuAuthentifiable);
  TBaseXiUTI* base = Base();
  if (!base) return;
  TypeModesGestionDoubleAuthentification modes;
  for (const String& nom : AModes)
    modes.Inclure(LireEnumerationSWGU<TypeModeGestionDoubleAuthentification>(
        nom, Res(RS_NEstPasUnModeDoubleAuthentification_S)));
  base->GetServicePolitiqueSecurite()->AffecterModesDoubleAuthentification(genre, modes);
}

// --- The description ---------------------------------------------------------------------------------------

TPartieServiceSoap PartieGroupesGestionUtilisateurs() {
  using T = TSWGestionUtilisateurs;
  using P = std::vector<TValeurSoap>;
  const TTypeSoap* chaine = &TTypesSoap::Chaine;
  const TTypeSoap* idents = &TypeListeIdentsUtilisateurSoap();
  static const TTypeSoap groupe =
      TTypeSoap::Classe(u"TGroupeUtilisateurs", {{u"Nom", chaine}, {u"EstAdmin", &TTypesSoap::Booleen}});
  static const TTypeSoap listeGroupes = TTypeSoap::Tableau(u"TListeGroupesUtilisateurs", &groupe);
  static const TTypeSoap infosGroupe =
      TTypeSoap::Classe(u"TInfosGroupe", {{u"Nom", chaine}, {u"ListeUtilisateurs", &TypeListeIdentsUtilisateurSoap()}});
  static const TTypeSoap listeInfosGroupe = TTypeSoap::Tableau(u"TListeInfosGroupe", &infosGroupe);
  static const TTypeSoap modeles = TTypeSoap::Tableau(u"TListeModelesUtilisateurs", &TTypesSoap::Chaine);
  static const TTypeSoap optionSaisie = TTypeSoap::Classe(
      u"TOptionSaisieMotDePasse", {{u"TailleMinMotDePasse", &TTypesSoap::Entier}, {u"Options", &TTypesSoap::Entier}});
  static const TTypeSoap modes = TTypeSoap::Tableau(u"TListeModeDoubleAuthentification", &TTypesSoap::Chaine);
  const TPolitiqueAccesSoap acces = AccesGestionUtilisateurs();
  const TPolitiqueAccesSoap super = AccesSuperAdministrateurGestionUtilisateurs();
  const TMembreSoap serveur{u"AGuidServeurDonnees", chaine};
  const TMembreSoap serveurModele{u"AGUIDServeurDonnees", chaine};
  const TMembreSoap nomGroupe{u"AGroupeUtilisateur", chaine};
  const TMembreSoap nomModele{u"ANomModele", chaine};
  const TMembreSoap genre{u"AGenreIndividuAuthentifiable", chaine};

  auto rien = [](StringView ANom, std::vector<TMembreSoap> AParametres, const TPolitiqueAccesSoap& AAcces,
                 auto AAction) {
    return TOperationSoap{String(ANom), std::move(AParametres), nullptr, {}, AAcces,
                          AppelGestionUtilisateurs([AAction](T& S, const P& A) {
                            AAction(S, A);
                            return TValeurSoap();
                          })};
  };
  auto avec = [](StringView ANom, std::vector<TMembreSoap> AParametres, const TTypeSoap* AResultat,
                 const TPolitiqueAccesSoap& AAcces, auto AAction) {
    return TOperationSoap{String(ANom), std::move(AParametres), AResultat, {}, AAcces, AppelGestionUtilisateurs(AAction)};
  };

  TPartieServiceSoap partie;
  partie.Types = {&optionSaisie, &modes, &modeles, &listeGroupes, &infosGroupe, &groupe, &listeInfosGroupe};
  partie.Operations = {
      avec(u"GetListeGroupesUtilisateur", {}, &listeGroupes, acces,
           [](T& S, const P&) {
             TValeurSoap v;
             for (const TGroupeUtilisateurs& g : S.GetListeGroupesUtilisateur())
               v.Fils.push_back(TValeurSoap::Objet({ValeurSoap(g.Nom), ValeurSoap(g.EstAdmin)}));
             return v;
           }),
      avec(u"GetListeInfosGroupeDuServeurDonnees", {serveur}, &listeInfosGroupe, acces,
           [](T& S, const P& A) { return ValeurInfosGroupesSWGU(S.GetListeInfosGroupeDuServeurDonnees(A[0].Texte)); }),
      avec(u"GetListeUtilisateursDuGroupeEtServeurDonnees", {serveur, nomGroupe}, idents, acces,
           [](T& S, const P& A) {
             return ValeurIdentsSoap(S.GetListeUtilisateursDuGroupeEtServeurDonnees(A[0].Texte, A[1].Texte));
           }),
      avec(u"GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe", {serveur, nomGroupe}, idents, acces,
           [](T& S, const P& A) {
             return ValeurIdentsSoap(S.GetListeUtilisateursAffectablesAuServeurDonneesEtGroupe(A[0].Texte, A[1].Texte));
           }),
      rien(u"AffecterUtilisateursAuServeurDonneesEtGroupe", {{u"AIdentsUtilisateur", idents}, serveur, nomGroupe}, acces,
           [](T& S, const P& A) {
             S.AffecterUtilisateursAuServeurDonneesEtGroupe(IdentsSoap(A[0]), A[1].Texte, A[2].Texte);
           }),
      rien(u"SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe",
           {{u"AIdentsUtilisateurs", idents}, serveur, nomGroupe}, acces,
           [](T& S, const P& A) {
             S.SupprimerAffectationUtilisateursAuServeurDonneesEtGroupe(IdentsSoap(A[0]), A[1].Texte, A[2].Texte);
           }),

      avec(u"GetListeModelesUtilisateur", {}, &modeles, acces,
           [](T& S, const P&) { return ValeurTextesSoap(S.GetListeModelesUtilisateur()); }),
      rien(u"AppliquerModeleAuServeurDonnees", {serveurModele, nomModele}, acces,
           [](T& S, const P& A) { S.AppliquerModeleAuServeurDonnees(A[0].Texte, A[1].Texte); }),
      rien(u"CreerModeleAPartirDuServeurDonnees", {serveurModele, nomModele}, acces,
           [](T& S, const P& A) { S.CreerModeleAPartirDuServeurDonnees(A[0].Texte, A[1].Texte); }),
      rien(u"SupprimerModele", {nomModele}, acces, [](T& S, const P& A) { S.SupprimerModele(A[0].Texte); }),
      avec(u"GetIdentsUtilisateursDuModeleEtGroupe", {nomModele, nomGroupe}, idents, acces,
           [](T& S, const P& A) {
             return ValeurIdentsSoap(S.GetIdentsUtilisateursDuModeleEtGroupe(A[0].Texte, A[1].Texte));
           }),
      avec(u"GetInfosGroupeDuModele", {nomModele}, &listeInfosGroupe, acces,
           [](T& S, const P& A) { return ValeurInfosGroupesSWGU(S.GetInfosGroupeDuModele(A[0].Texte)); }),

      rien(u"EcrireFichierProfils", {}, super, [](T& S, const P&) { S.EcrireFichierProfils(); }),
      rien(u"RemplacerFichierProfils", {{u"AFichierProfil", chaine}}, super,
           [](T& S, const P& A) { S.RemplacerFichierProfils(A[0].Texte); }),
      avec(u"GetFluxBaseProfils", {}, &TTypesSoap::Octets, super,
           [](T& S, const P&) {
             const TBytes octets = S.GetFluxBaseProfils();
             return ValeurSoap(U(EncoderBase64(octets.data(), octets.size())));
           }),

      avec(u"GetOptionSaisieMotDePasse", {}, &optionSaisie, acces,
           [](T& S, const P&) {
             const TOptionSaisieMotDePasse o = S.GetOptionSaisieMotDePasse();
             return TValeurSoap::Objet({ValeurSoap(o.TailleMinMotDePasse), ValeurSoap(o.Options)});
           }),
      rien(u"SetOptionSaisieMotDePasse", {genre, {u"AOptionSaisieMotDePasse", &optionSaisie}}, acces,
           [](T& S, const P& A) {
             if (A[1].Nul || A[1].Fils.size() < 2)
               throw EConvertError(Format(Res(RS_NilInterdit_S), {String(u"AOptionSaisieMotDePasse")}));
             S.SetOptionSaisieMotDePasse(A[0].Texte, {EntierSoap(A[1].Fils[0]), EntierSoap(A[1].Fils[1])});
           }),
      avec(u"GetModesGestionDoubleAuthentification", {genre}, &modes, acces,
           [](T& S, const P& A) { return ValeurTextesSoap(S.GetModesGestionDoubleAuthentification(A[0].Texte)); }),
      rien(u"SetModesGestionDoubleAuthentification", {genre, {u"AModes", &modes}}, acces,
           [](T& S, const P& A) { S.SetModesGestionDoubleAuthentification(A[0].Texte, TextesSoap(A[1])); }),
  };
  return partie;
}

} // namespace Quorlin
