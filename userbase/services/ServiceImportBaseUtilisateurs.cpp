/*
 * Brings the groups, users and related records of a serialized user base into the current one.
 * RecupererDonnees and FusionnerDonnees both build a TImport, the state shared by all the steps,
 * and hand it to Importer, which loads the bytes into a separate working base. Groups and users go
 * first: they record in Translateur which source number became which local number, and the
 * assignment steps skip records whose keys have no such pair. Recovery then carries over server
 * assignments, whereas a merge turns servers into models and adds families. Groups and users
 * refused with an exception are gathered in Refus and the import goes on.
 */
#include "userbase/services/ServiceImportBaseUtilisateurs.h"

#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Format.h"
#include "serialisation/Erreur.h"
#include "serialisation/BinaryFormatter.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TranslateurCle.h"
#include "userbase/services/RegistreServicesUTI.h"
#include "userbase/services/ServiceAffectations.h"
#include "userbase/services/ServicesServeurs.h"
#include "foundation/FinDePortee.h"

#include <set>

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceImportBaseUtilisateurs, IServiceImportBaseUtilisateurs,
                           {IDroitAdministrationUtilisateurs::IID})

void LireBaseUtilisateursDepuisOctets(TNetBase* ANetBase, const TBytes& AOctets) {
  // The stream is declared before the formatter that reads it, so the formatter is released first,
  // while its stream still exists.
  TBytesStream flux(AOctets);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
      Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  // The binary reader sizes nothing beyond the bytes it still holds.  Its
  // result is not looked at: what it could not read is left out.
  ANetBase->LireBaseDepuisStream(formateur.get(), nullptr, nullptr, 0, nullptr, nullptr);
}

// The caller's four counters: zeroed first, given what was done at the
// end, even when the import stops half-way.
struct TCompteursImport {
  // These are references to the caller's own variables, so a copy of this struct still writes to
  // the same four counters.
  uint32_t& GroupesCrees;
  uint32_t& GroupesModifies;
  uint32_t& UtilisateursCrees;
  uint32_t& UtilisateursModifies;
};

// The working state of one call, freed whatever happens.
struct TServiceImportBaseUtilisateurs::TImport {
  // The caller's counters are cleared here and not touched again before the destructor; the steps
  // count in the members of TImport.
  TImport(TypeGenresClientMetier AGenres, TypeOptionsRecuperation AOptions, TCompteursImport ACompteurs)
      : Genres(AGenres), Options(AOptions), Compteurs(ACompteurs) {
    Compteurs.GroupesCrees = Compteurs.GroupesModifies = 0;
    Compteurs.UtilisateursCrees = Compteurs.UtilisateursModifies = 0;
  }
  // Runs on a normal return and on an exception alike. User totals are set sizes, so a source user
  // counts once in each set. SourceNet is closed and released before Source is deleted; both are
  // still null if the import stopped before the working base was made.
  ~TImport() {
    Compteurs.GroupesCrees = GroupesCrees;
    Compteurs.GroupesModifies = GroupesModifies;
    Compteurs.UtilisateursCrees = static_cast<uint32_t>(UtilisateursCrees.size());
    Compteurs.UtilisateursModifies = static_cast<uint32_t>(UtilisateursModifies.size());
    if (SourceNet) {
      SourceNet->FermerBase();
      SourceNet->Liberer();
    }
    delete Source;
  }
  // A copy would release the same working base a second time and write the counters twice.
  TImport(const TImport&) = delete;
  TImport& operator=(const TImport&) = delete;

  bool Option(TypeOptionRecuperation AOption) const { return Options.Contient(AOption); }
  // A record the base refused goes without stopping the import; why is told.
  void Refuser(const TChaineRessource& AFormat, const String& AQui, const Exception& E) {
    // Created on the first refusal only, so Refus stays null when no record was refused and the
    // callers receive a null result.
    if (!Refus) Refus = TRef<IResultat>(Nouveau<TResultat>());
    // A name over its bound is named by its beginning.
    size_t coupe = AQui.size() > 64 ? 64 : AQui.size();
    // Avoids cutting a surrogate pair in two. In a name of 70 units whose unit at index 63 is a
    // high surrogate, the cut moves from 64 to 63, and the text shown is 63 units and the
    // ellipsis.
    if (coupe < AQui.size() && AQui[coupe - 1] >= 0xD800 && AQui[coupe - 1] <= 0xDBFF) --coupe;
    const String qui = coupe < AQui.size() ? AQui.substr(0, coupe) + u"…" : AQui;
    TRef<IErreur> erreur = CreerErreur(Format(Res(AFormat), {qui, E.Message()}));
    Refus->AjouterSousResultat(erreur.Get());
  }

  TypeGenresClientMetier Genres;
  TypeOptionsRecuperation Options;
  TCompteursImport Compteurs;
  // Source and SourceNet are both filled by CreerBaseDeTravail and belong to this object, whose
  // destructor frees them.
  TBaseXiUTI* Source = nullptr;
  TNetBaseUTI* SourceNet = nullptr;
  // Pairs of source number and local number, kept per table class. TraduireCleClasse rewrites the
  // number it is given in place and returns false when there is no pair.
  TRef<TTranslateurCle> Translateur{Nouveau<TTranslateurCle>()};
  // Source numbers of the groups left out, either because no supported client kind remained or
  // because their creation failed. ImporterUtilisateurs holds back the users of these groups
  // unless orphans are wanted.
  std::set<uint32_t> GroupesRejetes;
  // Both user sets hold numbers of the source base, not local ones. ImporterSourcesConnexion
  // depends on this when it tests a number before translating it.
  std::set<uint32_t> UtilisateursCrees;
  std::set<uint32_t> UtilisateursModifies;
  uint32_t GroupesCrees = 0;
  uint32_t GroupesModifies = 0;
  // Stays false until Importer has asked the session, so administrator functions are not carried
  // over by default.
  bool SuperAdministrateursPermis = false;
  // Not an error itself: one error under it per record refused.
  TRef<IResultat> Refus;
};

namespace DetailImportBaseUTI {

template <class T> T Rechiffre(const T& AValeur, IChiffreur* AAncien, IChiffreur* ANouveau) {
  return AValeur.ModifierChiffrement(AAncien, ANouveau);
}

// Each encrypted field decrypted with the source's cipher and encrypted
// with the target's of the same sensitivity; the credentials as they are.
void RechiffrerUtilisateur(TypeUtilisateur& AUtilisateur, TBaseXiUTI* ASource, TBaseXiUTI* ACible) {
  // Each base has its own provider, and each provider gives a normal and a sensitive cipher.
  // Mixing bases or sensitivities would leave values that the target cannot decrypt.
  TRef<IFournisseurChiffreurs> source = ASource->GetFournisseurChiffreurs();
  TRef<IFournisseurChiffreurs> cible = ACible->GetFournisseurChiffreurs();
  TRef<IChiffreur> normalSource = source->ChiffreurNormal(SelecteurChiffreurCourant);
  TRef<IChiffreur> normalCible = cible->ChiffreurNormal(SelecteurChiffreurCourant);
  TRef<IChiffreur> sensibleSource = source->ChiffreurSensible(SelecteurChiffreurCourant);
  TRef<IChiffreur> sensibleCible = cible->ChiffreurSensible(SelecteurChiffreurCourant);
  // The loops go over pointers to the record's own fields, so the values are replaced in place.
  // Address parts use the normal pair of ciphers, e-mail and telephone parts the sensitive pair.
  for (TypeChaineChiffree* champ : {&AUtilisateur.Adresse1, &AUtilisateur.Adresse2, &AUtilisateur.Adresse3,
                                    &AUtilisateur.Adresse4, &AUtilisateur.CodePostal})
    *champ = Rechiffre(*champ, normalSource.Get(), normalCible.Get());
  for (TypeChaineChiffreeSensible* champ :
       {&AUtilisateur.Email, &AUtilisateur.TelephoneFixe.FIndicatif, &AUtilisateur.TelephoneFixe.FNumero,
        &AUtilisateur.TelephonePortable.FIndicatif, &AUtilisateur.TelephonePortable.FNumero})
    *champ = Rechiffre(*champ, sensibleSource.Get(), sensibleCible.Get());
  AUtilisateur.GestionDoubleAuthentification.ModifierChiffrement(source.Get(), cible.Get());
}

// Tests an inclusive range on the numeric values, so the result depends on the order of the
// enumeration: an origin counts as a role only if its value lies between OCGU_Admin and
// OCGU_Mairie.
bool EstOrigineRoleGroupe(TypeOrigineCreationGroupeUtilisateur AOrigine) {
  const auto valeur = static_cast<int32_t>(AOrigine);
  return valeur >= static_cast<int32_t>(TypeOrigineCreationGroupeUtilisateur::OCGU_Admin) &&
         valeur <= static_cast<int32_t>(TypeOrigineCreationGroupeUtilisateur::OCGU_Mairie);
}

// The user whose login fingerprint is that one; 0 for an empty login.
uint32_t NumeroParLoginImporte(TXiUtilisateur* ATable, const TypeUtilisateur& AUtilisateur) {
  const TBytes& empreinte = AUtilisateur.SecretAuthentification.EmpreinteEmpreinteLogin;
  return empreinte.empty() ? 0 : ATable->NumeroParEmpreinteLogin(empreinte);
}

// Walks the user's model assignments and returns the number of the first one that concerns
// AModele, or 0 when he has none. Both numbers must already be local ones.
uint32_t ModeleAffectationPour(TXiModeleAffectationUtilisateur* ATable, uint32_t AModele, uint32_t AUtilisateur) {
  for (uint32_t numero : ATable->GetIdentsParUtilisateur(AUtilisateur))
    if (ATable->Get(numero).NumeroModeleServeurDonnees == AModele) return numero;
  return 0;
}

} // namespace DetailImportBaseUTI

using namespace DetailImportBaseUTI;

// The calls of this service carry bytes, options and counts but no record numbers, so there is no
// number serializer to declare.
void TServiceImportBaseUtilisateurs::DeclarerProxies() { DeclarerProxyServiceUTI<IServiceImportBaseUtilisateurs>(nullptr); }

TRef<IResultat> TServiceImportBaseUtilisateurs::RecupererDonnees(
    const TBytes& ABaseUtilisateurs, TypeGenresClientMetier AGenresClientMetierSupportes,
    TypeOptionsRecuperation AOptionsRecuperation, uint32_t& ANbGroupesUtilisateursCrees,
    uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees, uint32_t& ANbUtilisateursModifies,
    bool& AIdentifierPrenoms) {
  // Checked before the counters are bound, so a caller without the right finds them unchanged.
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  // Set before anything can fail in the import, so the caller has a defined value even if the
  // source base is never read.
  AIdentifierPrenoms = false;
  TCompteursImport compteurs{ANbGroupesUtilisateursCrees, ANbGroupesUtilisateursModifies, ANbUtilisateursCrees,
                             ANbUtilisateursModifies};
  TImport import(AGenresClientMetierSupportes, AOptionsRecuperation, compteurs);
  Importer(import, ABaseUtilisateurs, false, &AIdentifierPrenoms);
  // The result is taken before the destructor of import runs, and that destructor is what gives
  // the caller's counters their final values. They still read zero at this point.
  return import.Refus;
}

// Joins the messages of the direct sub-results, one per line, which is the depth at which Refuser
// puts them. A null result, meaning nothing was refused, gives an empty text.
String TexteRefusImport(IResultat* AResultat) {
  String refus;
  if (AResultat)
    for (const TRef<IResultat>& r : AResultat->SousResultats()) refus += (refus.empty() ? u"" : u"\n") + r->GetMessage();
  return refus;
}

TRef<IResultat> TServiceImportBaseUtilisateurs::FusionnerDonnees(
    const TBytes& ABaseUtilisateurs, TypeGenresClientMetier AGenresClientMetierSupportes,
    TypeOptionsRecuperation AOptionsRecuperation, uint32_t& ANbGroupesUtilisateursCrees,
    uint32_t& ANbGroupesUtilisateursModifies, uint32_t& ANbUtilisateursCrees, uint32_t& ANbUtilisateursModifies) {
  VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
  TCompteursImport compteurs{ANbGroupesUtilisateursCrees, ANbGroupesUtilisateursModifies, ANbUtilisateursCrees,
                             ANbUtilisateursModifies};
  // Same state as for a recovery. The null pointer passed to Importer below also means that the
  // protected servers of the two bases are not paired, since a merge pairs servers with models
  // instead.
  TImport import(AGenresClientMetierSupportes, AOptionsRecuperation, compteurs);
  Importer(import, ABaseUtilisateurs, true, nullptr);
  return import.Refus;
}

void TServiceImportBaseUtilisateurs::Importer(TImport& AImport, const TBytes& AOctets, bool AFusion,
                                              bool* AIdentifierPrenoms) {
  // Replacing the policies is a policy change: asked before anything is read.
  if (AImport.Option(TypeOptionRecuperation::OR_PolitiquesSecurite))
    VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererPolitiquesSecurite());
  // The working base comes from an extension looked up at run time; without it the import stops
  // here, before any local record is touched.
  TRef<IGestionNetBaseUtilisateurs> gestion;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(gestion) || !gestion)
    throw Exception(Res(RS_GestionnaireBaseIntrouvable));
  // From here on AImport owns the working base, so an exception in any later step still closes and
  // frees it.
  gestion->CreerBaseDeTravail(AImport.Source, AImport.SourceNet);
  LireBaseUtilisateursDepuisOctets(AImport.SourceNet, AOctets);
  // Asked once, before the first write, so that all the users of one import are treated by the
  // same answer.
  AImport.SuperAdministrateursPermis = SessionGereSuperAdministrateurs();
  // The pointer doubles as the sign of a recovery. The file version is known only once the bytes
  // are read. Pairing the two protected servers is what lets ImporterAffectations translate a
  // server number; assignments to other servers find no pair and are left out.
  if (AIdentifierPrenoms) {
    *AIdentifierPrenoms = AImport.SourceNet->GetVersionFichier() < VersionIdentificationPrenoms;
    AImport.Translateur->AjouterPourClasse(TXiServeurDonnees::Classe(),
                                           AImport.Source->ServeurDonnees()->GetNumeroServeurProtege(),
                                           FBaseXiUTI->ServeurDonnees()->GetNumeroServeurProtege());
  }
  // The order matters: users look at the rejected groups, connection sources at the users just
  // created, and assignments at the pairs of both. In a merge, models must likewise be paired
  // before their assignments.
  ImporterGroupes(AImport);
  ImporterUtilisateurs(AImport);
  ImporterSourcesConnexion(AImport);
  if (AFusion) {
    ImporterModeles(AImport);
    ImporterModelesAffectation(AImport);
    ImporterFamilles(AImport);
  } else {
    ImporterAffectations(AImport);
  }
  if (AImport.Option(TypeOptionRecuperation::OR_PolitiquesSecurite)) ImporterPolitiques(AImport);
}

// Each source group ends in one of four ways: rejected, matched with a local group and perhaps
// updated, created, or left alone because the options do not allow creation.
void TServiceImportBaseUtilisateurs::ImporterGroupes(TImport& AImport) {
  TXiGroupeUtilisateurs* sources = AImport.Source->GroupeUtilisateurs();
  TXiGroupeUtilisateurs* groupes = FBaseXiUTI->GroupeUtilisateurs();
  TXiUtilisateur* utilisateursSource = AImport.Source->Utilisateur();
  TXiAffectationUtilisateur* affectationsSource = AImport.Source->AffectationUtilisateur();
  const TClasse& classe = TXiGroupeUtilisateurs::Classe();
  for (uint32_t numero : sources->GetNumeros()) {
    TypeGroupeUtilisateurs g = sources->Get(numero);
    bool permis = false;
    // Reduces the allowed client kinds to those the caller supports. A group allowing both kinds,
    // imported with only GCM_ORVIK supported, keeps GCM_ORVIK and loses the other.
    for (TypeGenreClientMetier genre : {TypeGenreClientMetier::GCM_ORVIK, TypeGenreClientMetier::GCM_DODOZEZAVOD}) {
      const bool garde = g.ConnexionAutorisee[genre] && AImport.Genres.Contient(genre);
      permis = permis || garde;
      // An administration group keeps what it allowed.
      if (g.Autorisations != TypeGenreAutorisation::GA_Admin) g.ConnexionAutorisee[genre] = garde;
    }
    // An administration group is rejected too when none of its allowed kinds is supported; its
    // exemption above only concerns the values kept in the record.
    if (!permis) {
      AImport.GroupesRejetes.insert(numero);
      continue;
    }
    // A role group is looked for by its origin first, so it is found even if one of the bases has
    // renamed it. The name serves the other groups, and role groups whose origin has no match.
    uint32_t correspondant = 0;
    if (EstOrigineRoleGroupe(g.OrigineCreation)) correspondant = groupes->NumeroParOrigineCreation(g.OrigineCreation);
    if (!correspondant) correspondant = groupes->NumeroParNom(g.Nom);

    if (correspondant) {
      // The pair is recorded before the update option is looked at, so users can still be assigned
      // to a local group that is itself left unchanged.
      AImport.Translateur->AjouterPourClasse(classe, numero, correspondant);
      if (!AImport.Option(TypeOptionRecuperation::OR_MettreAJour)) continue;
      try {
        TypeGroupeUtilisateurs ecrit = groupes->Get(correspondant);
        // A local administrator group takes only the automatic disconnection settings from the
        // source; its name, rights and allowed connections stay as they are here.
        if (groupes->EstGroupeAdministrateur(correspondant)) {
          ecrit.DeconnexionAuto = g.DeconnexionAuto;
          ecrit.DelaiDeconnexion = g.DelaiDeconnexion;
        } else {
          // The local name is saved before the whole record is replaced, and put back when
          // PeutModifier says the group may not be modified.
          const String nom = ecrit.Nom;
          const bool nomFixe = !groupes->PeutModifier(correspondant);
          ecrit = g;
          // The identity copied from g belongs to the source base, so the local record's own has
          // to be restored before writing.
          ecrit.Ident = groupes->IdentParNumeroObligatoire(correspondant);
          if (nomFixe) ecrit.Nom = nom;
        }
        groupes->ModifierArticle(correspondant, ecrit);
        SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_GroupeUtilisateur);
        ++AImport.GroupesModifies;
      } catch (const Exception& E) {
        AImport.Refuser(RS_GroupeNonImporte_SS, g.Nom, E);
      }
      continue;
    }

    bool creer = AImport.Option(TypeOptionRecuperation::OR_Creer);
    if (!creer) {
      // Still created when one of its users is already here by login.
      for (uint32_t a : affectationsSource->NumerosParGroupe(numero)) {
        TypeUtilisateur u;
        // An assignment whose user cannot be read from the source is passed over, and an empty
        // login never matches, so neither causes the group to be created.
        if (utilisateursSource->TryGetArticle(affectationsSource->Get(a).NumeroUtilisateur, u) &&
            NumeroParLoginImporte(FBaseXiUTI->Utilisateur(), u) != 0) {
          creer = true;
          break;
        }
      }
    }
    if (!creer) continue;
    try {
      uint32_t cree = 0;
      // The service receives only the kind, name, connections and rights. The record is then
      // written again from g to bring over its other fields, with the identity of the group just
      // created.
      GetServiceBase<IServiceGroupeUtilisateurs>()->Creer(g.Autorisations, g.Nom, g.ConnexionAutorisee, g.Droits,
                                                         cree);
      ++AImport.GroupesCrees;
      AImport.Translateur->AjouterPourClasse(classe, numero, cree);
      TypeGroupeUtilisateurs ecrit = g;
      ecrit.Ident = groupes->IdentParNumeroObligatoire(cree);
      groupes->ModifierArticle(cree, ecrit);
    } catch (const Exception& E) {
      // Marks the group as rejected so that, when orphans are not wanted, its users are not
      // imported without it.
      AImport.GroupesRejetes.insert(numero);
      AImport.Refuser(RS_GroupeNonImporte_SS, g.Nom, E);
    }
  }
}

// Replaces a local user's record by the source's, except for what must stay local. ASource is a
// number of the working base and ACible one of the current base; the caller decides beforehand
// whether the overwrite is allowed.
void TServiceImportBaseUtilisateurs::EcraserUtilisateur(TImport& AImport, uint32_t ASource, uint32_t ACible) {
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  const TypeUtilisateur cible = utilisateurs->Get(ACible);
  TypeUtilisateur u = AImport.Source->Utilisateur()->Get(ASource);
  u.Ident = cible.Ident;
  // The town, region and country numbers stay those of the local user, because Translateur
  // receives no pairs for these tables and the source's numbers could not be converted.
  u.NumeroVille = cible.NumeroVille;
  u.NumeroRegion = cible.NumeroRegion;
  u.NumeroPays = cible.NumeroPays;
  if (!AImport.SuperAdministrateursPermis) {
    // Nobody becomes, or stops being, an administrator this way: the
    // status is a super administrator's to give.
    for (TypeFonctionUtilisateur f :
         {TypeFonctionUtilisateur::FU_SuperAdministrateur, TypeFonctionUtilisateur::FU_AdminBasePotentiel}) {
      // The target decides both ways: a function he has is added even if the source lacks it, and
      // one he lacks is removed even if the source has it.
      if (cible.FonctionsUtilisateur.Contient(f)) u.FonctionsUtilisateur.Inclure(f);
      else u.FonctionsUtilisateur.Exclure(f);
    }
  }
  // Must come before the write: the fields copied from the source are still under its ciphers,
  // which the local base does not use to read them.
  RechiffrerUtilisateur(u, AImport.Source, FBaseXiUTI);
  utilisateurs->ModifierArticle(ACible, u);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
}

// Matches each source user by login first and by surname and first name second, and creates him
// only when both fail. An exception concerns that user alone: it is recorded in Refus and the loop
// goes on.
void TServiceImportBaseUtilisateurs::ImporterUtilisateurs(TImport& AImport) {
  TXiUtilisateur* sources = AImport.Source->Utilisateur();
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  TXiAffectationUtilisateur* affectationsSource = AImport.Source->AffectationUtilisateur();
  TXiServeurDonnees* serveursSource = AImport.Source->ServeurDonnees();
  const uint32_t protege = serveursSource->GetNumeroServeurProtege();
  const bool orphelins = AImport.Option(TypeOptionRecuperation::OR_UtilisateurOrphelin);
  // Without the orphan option, users are taken only from a base whose single data server is the
  // protected one. A source with two servers, for instance, brings no users at all.
  const bool monoServeur = protege != 0 && serveursSource->NbArticles() == 1;
  if (!orphelins && !monoServeur) return;
  const TClasse& classe = TXiUtilisateur::Classe();

  for (uint32_t numero : sources->GetNumeros()) {
    const TypeUtilisateur u = sources->Get(numero);
    if (!orphelins) {
      // The group that counts is the one the user has on the protected server. The initial user is
      // judged by the first administration group instead, or by 0 when the source has none.
      uint32_t groupe = affectationsSource->NumeroGroupeUtilisateurs(numero, protege);
      if (sources->EstUtilisateurInitial(numero)) {
        const std::vector<uint32_t> admins =
            AImport.Source->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
        groupe = admins.empty() ? 0 : admins.front();
      }
      if (AImport.GroupesRejetes.count(groupe)) continue;
    }
    try {
      // RefusActe returns an empty text when the act is allowed, so any text here means that the
      // user is skipped.
      if (const uint32_t existant = NumeroParLoginImporte(utilisateurs, u)) {
        // Only whom the caller may change is overwritten (a super
        // administrator never is).
        if (!AImport.Option(TypeOptionRecuperation::OR_MettreAJour) ||
            TXiUtilisateur::EstSuperAdministrateur(utilisateurs->Get(existant)) ||
            !RefusActe(GetSession().Get(), FBaseXiUTI, TActe(TypeActe::ACT_ModifierIdentite, existant)).empty())
          continue;
        // Unlike a matched group, a matched user is paired only when he is going to be
        // overwritten. One left alone has no pair, so his assignments are not imported either.
        AImport.Translateur->AjouterPourClasse(classe, numero, existant);
        EcraserUtilisateur(AImport, numero, existant);
        AImport.UtilisateursModifies.insert(numero);
        continue;
      }
      if (!AImport.Option(TypeOptionRecuperation::OR_Creer)) continue;
      // When orphans are not wanted, a user without an assignment on the protected server is not
      // created, though he could still be updated above if his login was found.
      if (!orphelins && affectationsSource->NumeroParServeurEtUtilisateur(protege, numero) == 0) continue;
      // Someone of the same surname and first name is overwritten rather than created twice. This
      // happens only with the creation option, and under the same limits as a match by login.
      if (const uint32_t homonyme = utilisateurs->NumeroParNomPrenom(u.Nom, u.Prenom)) {
        if (TXiUtilisateur::EstSuperAdministrateur(utilisateurs->Get(homonyme)) ||
            !RefusActe(GetSession().Get(), FBaseXiUTI, TActe(TypeActe::ACT_ModifierIdentite, homonyme)).empty())
          continue;
        AImport.Translateur->AjouterPourClasse(classe, numero, homonyme);
        EcraserUtilisateur(AImport, numero, homonyme);
        continue;
      }
      // A session that does not manage super administrators cannot create one through an import. A
      // source user whose only function is FU_SuperAdministrateur is left with none, so he is
      // created with FU_UtilisateurBase.
      TypeFonctionsUtilisateur fonctions = u.FonctionsUtilisateur;
      if (!AImport.SuperAdministrateursPermis) {
        fonctions.Exclure(TypeFonctionUtilisateur::FU_SuperAdministrateur);
        fonctions.Exclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
        if (fonctions.EstVide()) fonctions.Inclure(TypeFonctionUtilisateur::FU_UtilisateurBase);
      }
      uint32_t cree = 0;
      // The service creates the account from the identity, login and functions; EcraserUtilisateur
      // then completes it with the rest of the source record.
      GetServiceBase<IServiceUtilisateur>()->Creer(u.Civilite, u.Nom, u.Prenom, sources->GetLogin(numero), fonctions,
                                                   cree);
      AImport.UtilisateursCrees.insert(numero);
      AImport.Translateur->AjouterPourClasse(classe, numero, cree);
      EcraserUtilisateur(AImport, numero, cree);
    } catch (const Exception& E) {
      AImport.Refuser(RS_UtilisateurNonImporte_SS, u.Prenom.empty() ? u.Nom : u.Nom + u" " + u.Prenom, E);
    }
  }
}

// Copies the known connection sources of the users created by this import only; those of updated
// users are left as they are. Nothing is caught here, so a refusal by the service ends the import.
void TServiceImportBaseUtilisateurs::ImporterSourcesConnexion(TImport& AImport) {
  if (!AImport.Option(TypeOptionRecuperation::OR_Creer)) return;
  TRef<ISessionUtilisateur> session = GetSession();
  if (!session) return;
  // Securing changes of the users just created, never the policies.
  session->AjouterExtensionTemporaire(
      IDroitGestionSecuriteUTI::IID,
      TRef<IDroitGestionSecuriteUTI>(Nouveau<TDroitGestionSecuriteUTImportBaseUTI>()).Get());
  // Withdraws the temporary right however the function is left, including by an exception. The
  // lambda keeps a plain pointer, which stays valid because session is declared earlier and
  // therefore destroyed later.
  TFinDePortee retrait([s = session.Get()] { s->RetirerExtensionTemporaire(IDroitGestionSecuriteUTI::IID); });
  TXiSourceConnexionConnue* sources = AImport.Source->SourceConnexionConnue();
  // The labels and the system identifier are all under the normal cipher, so one pair of ciphers,
  // fetched once, serves the whole loop.
  TRef<IChiffreur> ancien = AImport.Source->GetFournisseurChiffreurs()->ChiffreurNormal(SelecteurChiffreurCourant);
  TRef<IChiffreur> nouveau = FBaseXiUTI->GetFournisseurChiffreurs()->ChiffreurNormal(SelecteurChiffreurCourant);
  TRef<IServiceGestionDoubleAuthentification> service;
  for (uint32_t numero : sources->GetNumeros()) {
    const TypeSourceConnexionConnue s = sources->Get(numero);
    uint32_t utilisateur = s.NumeroUtilisateur;
    // The test against UtilisateursCrees must come first, as it needs the source number and the
    // translation replaces it with the local one.
    if (!AImport.UtilisateursCrees.count(utilisateur) ||
        !AImport.Translateur->TraduireCleClasse(TXiUtilisateur::Classe(), utilisateur))
      continue;
    if (!service) service = GetServiceBase<IServiceGestionDoubleAuthentification>();
    service->CreerSourceConnexionConnue(utilisateur, s.Genre, Rechiffre(s.LibelleSysteme, ancien.Get(), nouveau.Get()),
                                        Rechiffre(s.LibelleSaisi, ancien.Get(), nouveau.Get()),
                                        Rechiffre(s.IdentifiantSysteme, ancien.Get(), nouveau.Get()));
  }
}

// Carries over the assignments whose server, group and user all have a local counterpart. It has
// no options of its own to check for these keys: a record left out by an earlier step has no pair,
// and that is enough to skip it.
void TServiceImportBaseUtilisateurs::ImporterAffectations(TImport& AImport) {
  TXiAffectationUtilisateur* sources = AImport.Source->AffectationUtilisateur();
  TXiAffectationUtilisateur* affectations = FBaseXiUTI->AffectationUtilisateur();
  const TTranslateurCle& t = *AImport.Translateur;
  TRef<IServiceAffectationUtilisateur> service;
  for (uint32_t numero : sources->GetNumeros()) {
    // Works on a copy, whose three numbers become local ones as the tests below translate them.
    // After these tests they must no longer be used on the source base.
    TypeAffectationUtilisateur a = sources->Get(numero);
    if (!t.TraduireCleClasse(TXiServeurDonnees::Classe(), a.NumeroServeurDonnees) ||
        !t.TraduireCleClasse(TXiGroupeUtilisateurs::Classe(), a.NumeroGroupeUtilisateurs) ||
        !t.TraduireCleClasse(TXiUtilisateur::Classe(), a.NumeroUtilisateur))
      continue;
    try {
      const uint32_t existante = affectations->NumeroParServeurEtUtilisateur(a.NumeroServeurDonnees, a.NumeroUtilisateur);
      // If the user is in group 3 here and the translated group is 5, the assignment is written
      // only with OR_MettreAJour; if both are 5, nothing is written. A user with no assignment on
      // that server needs OR_Creer.
      const bool ecrire =
          existante ? AImport.Option(TypeOptionRecuperation::OR_MettreAJour) &&
                          affectations->Get(existante).NumeroGroupeUtilisateurs != a.NumeroGroupeUtilisateurs
                    : AImport.Option(TypeOptionRecuperation::OR_Creer);
      if (!ecrire) continue;
      if (!service) service = GetServiceBase<IServiceAffectationUtilisateur>();
      uint32_t ecrite = 0;
      service->AffecterUtilisateurAuGroupe(a.NumeroServeurDonnees, a.NumeroUtilisateur, a.NumeroGroupeUtilisateurs,
                                           ecrite);
    } catch (const Exception&) {
      // skipped: the import goes on
    }
  }
}

void TServiceImportBaseUtilisateurs::ImporterModeles(TImport& AImport) {
  TXiModeleServeurDonnees* modeles = FBaseXiUTI->ModeleServeurDonnees();
  TRef<IServiceModeleServeurDonnees> service;
  // The model of that name, matched or created as the options say; 0 when
  // neither.
  auto modele = [&](const String& ANom) -> uint32_t {
    // With creation alone allowed, a name already present gives 0. That model is then not paired,
    // and its assignments are not imported.
    if (const uint32_t trouve = modeles->NumeroParNom(ANom))
      return AImport.Option(TypeOptionRecuperation::OR_MettreAJour) ? trouve : 0;
    if (!AImport.Option(TypeOptionRecuperation::OR_Creer)) return 0;
    if (!service) service = GetServiceBase<IServiceModeleServeurDonnees>();
    uint32_t cree = 0;
    service->Creer(ANom, cree);
    return cree;
  };
  TXiModeleServeurDonnees* sources = AImport.Source->ModeleServeurDonnees();
  for (uint32_t numero : sources->GetNumeros())
    if (const uint32_t m = modele(sources->Get(numero).NomModeleServeurDonnees))
      AImport.Translateur->AjouterPourClasse(TXiModeleServeurDonnees::Classe(), numero, m);
  // Each data server of the other base becomes a model of this one.
  TXiServeurDonnees* serveurs = AImport.Source->ServeurDonnees();
  // The pairs recorded here lead from a server number to a model number, under the server class.
  // ImporterModelesAffectation relies on that to treat server assignments as model assignments.
  for (uint32_t numero : serveurs->GetNumeros())
    if (const uint32_t m = modele(Res(RS_Modele) + u" " + serveurs->Get(numero).NomSysteme))
      AImport.Translateur->AjouterPourClasse(TXiServeurDonnees::Classe(), numero, m);
}

void TServiceImportBaseUtilisateurs::ImporterModelesAffectation(TImport& AImport) {
  TXiModeleAffectationUtilisateur* affectations = FBaseXiUTI->ModeleAffectationUtilisateur();
  const TTranslateurCle& t = *AImport.Translateur;
  TRef<IServiceModeleAffectationUtilisateur> service;
  // The numbers are taken by value, so translating them changes only the local copies. The class
  // says which table AModele comes from, as model 4 and server 4 of the source are different
  // records.
  auto affecter = [&](const TClasse& AClasseModele, uint32_t AModele, uint32_t AGroupe, uint32_t AUtilisateur) {
    if (!t.TraduireCleClasse(AClasseModele, AModele) ||
        !t.TraduireCleClasse(TXiGroupeUtilisateurs::Classe(), AGroupe) ||
        !t.TraduireCleClasse(TXiUtilisateur::Classe(), AUtilisateur))
      return;
    try {
      // The same rule as for server assignments: an existing one is replaced only if its group
      // differs and updates are allowed, and a new one needs the creation option.
      const uint32_t existante = ModeleAffectationPour(affectations, AModele, AUtilisateur);
      const bool ecrire = existante ? AImport.Option(TypeOptionRecuperation::OR_MettreAJour) &&
                                          affectations->Get(existante).NumeroGroupeUtilisateurs != AGroupe
                                    : AImport.Option(TypeOptionRecuperation::OR_Creer);
      if (!ecrire) return;
      if (!service) service = GetServiceBase<IServiceModeleAffectationUtilisateur>();
      uint32_t ecrite = 0;
      service->AffecterUtilisateurAuGroupe(AModele, AUtilisateur, AGroupe, ecrite);
    } catch (const Exception&) {
      // skipped: the import goes on
    }
  };
  TXiModeleAffectationUtilisateur* modelesSource = AImport.Source->ModeleAffectationUtilisateur();
  for (uint32_t numero : modelesSource->GetNumeros()) {
    const TypeModeleAffectationUtilisateur a = modelesSource->Get(numero);
    affecter(TXiModeleServeurDonnees::Classe(), a.NumeroModeleServeurDonnees, a.NumeroGroupeUtilisateurs,
             a.NumeroUtilisateur);
  }
  // A data server's assignments become those of its model.
  TXiAffectationUtilisateur* serveursSource = AImport.Source->AffectationUtilisateur();
  // Comes after the model assignments. When a source model and a source server lead to the same
  // local model with different groups for one user, the server's group is the one that remains if
  // updates are allowed.
  for (uint32_t numero : serveursSource->GetNumeros()) {
    const TypeAffectationUtilisateur a = serveursSource->Get(numero);
    affecter(TXiServeurDonnees::Classe(), a.NumeroServeurDonnees, a.NumeroGroupeUtilisateurs, a.NumeroUtilisateur);
  }
}

// Brings in families with their sub-families, then the relations that attach users and groups to
// them. Families are matched by name; with neither option set, nothing is paired or created.
void TServiceImportBaseUtilisateurs::ImporterFamilles(TImport& AImport) {
  TXiFamilleBU* familles = FBaseXiUTI->FamilleBU();
  TXiSousFamilleBU* sousFamilles = FBaseXiUTI->SousFamilleBU();
  TXiFamilleBU* famillesSource = AImport.Source->FamilleBU();
  TXiSousFamilleBU* sousFamillesSource = AImport.Source->SousFamilleBU();
  const bool mettreAJour = AImport.Option(TypeOptionRecuperation::OR_MettreAJour);
  const bool creer = AImport.Option(TypeOptionRecuperation::OR_Creer);
  // Pairs a family and then its sub-families, which are found by name inside the local family. Two
  // families may thus have sub-families of the same name without being confused.
  auto apparier = [&](uint32_t AFamilleSource, uint32_t AFamille) {
    AImport.Translateur->AjouterPourClasse(TXiFamilleBU::Classe(), AFamilleSource, AFamille);
    for (uint32_t s : sousFamillesSource->NumerosDeFamille(AFamilleSource))
      AImport.Translateur->AjouterPourClasse(
          TXiSousFamilleBU::Classe(), s, sousFamilles->NumeroParFamilleEtNom(AFamille, sousFamillesSource->Get(s).Nom));
  };
  for (uint32_t numero : famillesSource->GetNumeros()) {
    const TypeFamilleBU f = famillesSource->Get(numero);
    if (const uint32_t trouvee = familles->NumeroParNom(f.Nom)) {
      if (mettreAJour) apparier(numero, trouvee);
    } else if (creer) {
      // The sub-families are gathered first because Recreer takes them together with the family.
      // Their GUIDs are handed over too, along with the family's own.
      std::vector<TypeNomEtGUID> infosSousFamilles;
      for (uint32_t s : sousFamillesSource->NumerosDeFamille(numero)) {
        const TypeSousFamilleBU sf = sousFamillesSource->Get(s);
        infosSousFamilles.push_back({sf.Nom, sf.GUID});
      }
      uint32_t cree = 0;
      GetServiceBase<IServiceFamilleBU>()->Recreer({f.Nom, f.GUID}, infosSousFamilles, f.GenresFamilles, cree);
      // Has to follow the creation, since the sub-families are looked up in the local base to
      // learn their new numbers.
      apparier(numero, cree);
    }
  }

  TXiRelationFamilleBU* relations = FBaseXiUTI->RelationFamilleBU();
  TXiRelationFamilleBU* relationsSource = AImport.Source->RelationFamilleBU();
  for (uint32_t numero : relationsSource->GetNumeros()) {
    const TypeRelationFamilleBU r = relationsSource->Get(numero);
    // The element is found by name rather than through Translateur, so a relation can also reach a
    // local user or group that was not paired. It stays 0 for other kinds of element or when no
    // such name exists, and the relation is then skipped.
    uint32_t element = 0;
    if (r.GenreElement == TypeGenreFamilleBU::GFBU_Utilisateur) {
      const TypeUtilisateur u = AImport.Source->Utilisateur()->Get(r.NumeroElement);
      element = FBaseXiUTI->Utilisateur()->NumeroParNomPrenom(u.Nom, u.Prenom);
    } else if (r.GenreElement == TypeGenreFamilleBU::GFBU_GroupeUtilisateurs) {
      element = FBaseXiUTI->GroupeUtilisateurs()->NumeroParNom(
          AImport.Source->GroupeUtilisateurs()->Get(r.NumeroElement).Nom);
    }
    if (!element) continue;
    const uint32_t famille = familles->NumeroParNom(famillesSource->Get(r.NumeroFamille).Nom);
    const uint32_t sousFamille =
        sousFamilles->NumeroParFamilleEtNom(famille, sousFamillesSource->Get(r.NumeroSousFamille).Nom);
    // A relation already present is only paired, never rewritten, and that only when updates are
    // allowed.
    if (const uint32_t trouvee = relations->NumeroRelation(r.GenreElement, element, famille, sousFamille)) {
      if (mettreAJour) AImport.Translateur->AjouterPourClasse(TXiRelationFamilleBU::Classe(), numero, trouvee);
    } else if (creer) {
      uint32_t cree = 0;
      GetServiceBase<IServiceRelationFamilleBU>()->Creer(r.GenreElement, element, sousFamille, cree);
      AImport.Translateur->AjouterPourClasse(TXiRelationFamilleBU::Classe(), numero, cree);
    }
  }
}

// Goes over the local policies, not the source's, so it replaces existing ones but adds none. A
// policy is matched by the kind of individual it applies to; without a counterpart in the source
// it stays as it is.
void TServiceImportBaseUtilisateurs::ImporterPolitiques(TImport& AImport) {
  TXiPolitiqueSecurite* politiques = FBaseXiUTI->PolitiqueSecurite();
  TXiPolitiqueSecurite* sources = AImport.Source->PolitiqueSecurite();
  for (uint32_t numero : politiques->GetNumeros()) {
    const TypePolitiqueSecurite actuelle = politiques->Get(numero);
    const uint32_t source = sources->NumeroPolitique(actuelle.GenreIndividuAuthentifiable);
    if (!source) continue;
    TypePolitiqueSecurite p = sources->Get(source);
    // A weaker policy than the rules allow is not taken.
    if (!PolitiqueMotDePasseConforme(p.TailleMinMotDePasse, p.OptionsGenerationMotDePasse)) continue;
    // The source policy takes the place of the local one under the local identity, so the write
    // replaces the record being visited.
    p.Ident = actuelle.Ident;
    politiques->ModifierArticle(numero, p);
  }
}

} // namespace Quorlin
