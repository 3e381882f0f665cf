// The user list's cells edited in place: which cells may be, the input of
// each column with its checks and messages, the change sent to the
// controller, the new line's user created, and how failures are told.  The
// list shows only what the controller stored: after each call the row is
// read again from the copy, which played the call's notifications first.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/Type_Telephone.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/users/affichage/SaisieMotDePasseCellule.h"
#include "console/users/familles/SelecFamillesBU.h"
#include "console/users/lieux/FicheCP_SelecLieuxBU.h"
#include "console/users/profils/EcrChoixStatutUtilisateur.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

#include <algorithm>

namespace Quorlin {

// Takes a cell from the right to edit it to the stored value. EstCelluleEnLectureSeule filters the
// cells, then AutoriserEdition runs EditerColonne, which puts the input into a working row and
// sends nothing itself, the family choice excepted. ApresEditionCellule passes that row to
// ValiderColonne, which calls the service for the edited column. A new line goes through
// AjouterLigneTable instead, and TraiterException words the failures. EditionEnCours is raised at
// the start and stays up after an accepted input until the storing step lowers it.
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_LoginSuperviseur, u"Impossible de modifier l'identifiant de connexion")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_NomSuperviseur, u"Impossible de modifier le nom de l'utilisateur")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_PrenomSuperviseur, u"Impossible de modifier le prénom de l'utilisateur")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_CiviliteSuperviseur,
             u"Impossible de modifier la civilité de l'utilisateur")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_LoginTropCourt, u"Le login doit avoir 2 caractères minimum")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, ContenuAffVN_UtilisateursEdition_RS_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_IdentifiantExistant, u"Identifiant déjà existant")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, ContenuAffVN_UtilisateursEdition_RS_NomEgalMotDePasse, u"Le nouveau nom doit être différent du mot de passe")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_NomObligatoire, u"La saisie du nom est obligatoire")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_SuperviseurToujoursSuper,
             u"Le superviseur est toujours super-administrateur !")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_EchecModification, u"L'utilisateur n'a pas pu être modifié.")
QL_RESSOURCE(ContenuAffVN_UtilisateursEdition, RS_IdentifiantAffecte,
             u"L'identifiant est déjà affecté à un autre utilisateur.")

namespace {

// The values are positions that the code calculates with. Columns 18 to 20 have no name because
// they are reached as ColAdresse1 + 1 to + 3, and tests such as AColonne >= ColIndicatifPortable
// need the telephone columns to keep this order.
enum : int32_t {
  ColActif = 0,
  ColLogin = 1,
  ColNom = 2,
  ColPrenom = 3,
  ColCivilite = 4,
  ColStatut = 5,
  ColMotDePasse = 6,
  ColEmail = 7,
  ColIndicatifFixe = 8,
  ColNumeroFixe = 9,
  ColIndicatifPortable = 10,
  ColNumeroPortable = 11,
  ColCas = 13,
  ColWsFed = 14,
  ColSaml = 15,
  ColFamille = 16,
  ColAdresse1 = 17,
  ColCodePostal = 21,
  ColVille = 22,
  ColRegion = 23,
  ColPays = 24,
};

// The in-place text of a cell, trimmed; False when abandoned.
bool SaisirCellule(TListeSelec* AListe, int32_t AMax, bool AVideAbandonne, String& ATexte) {
  // ATexte gives the starting text and receives the result; an abandoned input leaves it alone. "
  // Ab " comes back as "Ab". Spaces alone trim to nothing, which is refused with AVideAbandonne
  // and accepted as a cleared cell without it.
  if (!AListe) return false;
  TypeToucheDeValidation touche = tvAucune;
  String texte = ATexte;
  if (!SaisirTexteEnPlaceListe(AListe->Grille(), AMax, true, AVideAbandonne, &FiltreRetourTabulation, touche, texte))
    return false;
  ATexte = Trim(texte);
  return !(AVideAbandonne && ATexte.empty());
}

// The message about the supervisor's row: the text then ' "Name" !'.
void RefusSuperviseur(const TChaineRessource& ATexte, const TypeUtilisateur& AUtilisateur) {
  AfficherMessageErreur(Res(ATexte) + u" \"" + AUtilisateur.Nom + u"\" !");
}

// The telephone value of a calling code and number, the code completed
// with the default one when empty; AMessage what the completion changed.
TypeTelephone NormaliserTelephone(const String& AIndicatif, const String& ANumero, const String& AParDefaut,
                                  String& AMessage) {
  // Emptied first, so a number that already has its code returns unchanged and without a message.
  // Callers can take an empty AMessage to mean that there is nothing to tell.
  AMessage.clear();
  const TypeTelephone telephone = TypeTelephone::Create(AIndicatif, ANumero);
  if (!telephone.GetIndicatif().empty()) return telephone;
  return CompleterIndicatif(telephone, AParDefaut, AMessage);
}

// Returns a reference into the user, so that setting a code or a number through it changes the
// working row directly.
TypeTelephoneChiffre& Telephone(TypeUtilisateur& AUtilisateur, bool APortable) {
  return APortable ? AUtilisateur.TelephonePortable : AUtilisateur.TelephoneFixe;
}

TypeChaineChiffree* ChampAdresse(TypeUtilisateur& AUtilisateur, int32_t AColonne) {
  // The order follows the columns: 17 gives index 0, the first address line, and 21 gives index 4,
  // the postal code. AColonne must lie between these two, since the index is not checked.
  TypeChaineChiffree* champs[] = {&AUtilisateur.Adresse1, &AUtilisateur.Adresse2, &AUtilisateur.Adresse3,
                                  &AUtilisateur.Adresse4, &AUtilisateur.CodePostal};
  return champs[AColonne - ColAdresse1];
}

} // namespace

// Rules out only what can be known from the row. Supervisor and status refusals are left to
// EditerColonne, most of them with a message, so a cell that is not read-only here can still
// refuse the edit.
bool TContenuAffUtilisateur::EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) {
  if (TContenuSelecAff::EstCelluleEnLectureSeule(AListe, ACol, AElement)) return true;
  // The line for a new user has no article in the table, so it is accepted before any row is
  // looked up.
  if (AListe && AListe->EstLigneCreation(AElement)) return false;
  // Asked for each cell drawn: the row is read in place.
  const uint32_t article = FTable->GetArticleDeRang(AElement);
  const TypeAffUtilisateur* ligne = article ? FTable->Table().DonneesSiExiste(article) : nullptr;
  if (!ligne || ligne->EstRubrique()) return true;
  if (ACol == ColMotDePasse) return !PeutGererSecurite(ligne->NumeroUtilisateur);
  if (ACol != ColIndicatifFixe && ACol != ColIndicatifPortable) return false;
  TBaseXiUTI* base = Table()->Base();
  TRef<IFournisseurChiffreurs> chiffreurs = base ? base->GetFournisseurChiffreurs() : nullptr;
  const TypeUtilisateur& u = Table()->UtilisateurDe(*ligne);
  // A calling code cannot be edited while its number is empty. This agrees with ValiderTelephone,
  // which removes the code of a telephone without a number.
  return (ACol == ColIndicatifFixe ? u.TelephoneFixe : u.TelephonePortable).GetNumero(chiffreurs.Get()).empty();
}

// EditionEnCours goes up before the input opens. A refusal or an exception lowers it here; after
// an accepted input it stays up, and ApresEditionCellule or AjouterLigneTable lowers it once the
// change has been dealt with.
bool TContenuAffUtilisateur::AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne,
                                              int32_t& ARow, TypeAffUtilisateur& ALigne) {
  EditionEnCours = true;
  bool r = false;
  try {
    r = EditerColonne(AListe, AModeEdit, AColonne, ARow, ALigne);
  } catch (...) {
    EditionEnCours = false;
    throw;
  }
  if (!r) EditionEnCours = false;
  return r;
}

// True means that ALigne holds a value to be stored. The cases write into that working row and
// into its user. Columns that refuse the supervisor for everyone test EstSuperviseur; the others
// use superviseurBloque, which lets a super administrator through.
bool TContenuAffUtilisateur::EditerColonne(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne,
                                           int32_t& ARow, TypeAffUtilisateur& ALigne) {
  TBaseXiUTI* base = Table()->Base();
  if (!base || ALigne.EstRubrique()) return false;
  const bool super = ConnecteEstSuperAdministrateur();
  const bool nouvelle = AModeEdit == TypeModeEditionSelec::cEditSelecNouveau;
  // On the supervisor's row, only a super administrator goes on.
  const bool superviseurBloque = ALigne.EstSuperviseur && !super;
  TypeUtilisateur& u = Table()->UtilisateurModifiable(ALigne);
  TypeSecretAuthentification& secret = u.SecretAuthentification;
  TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
  switch (AColonne) {
  case ColActif: {
    // This cell has no input: editing it flips the state. A user allowed to connect gets desactive
    // at True and is barred. The flag is kept in the user and in the row, and the row's one is
    // what ValiderColonne sends.
    const bool desactive = !TXiUtilisateur::ConnexionInterdite(u);
    TXiUtilisateur::SetConnexionInterdite(u, desactive);
    ALigne.EstDesactive = desactive;
    return true;
  }
  case ColLogin: {
    if (ALigne.EstSuperviseur) {
      RefusSuperviseur(RS_LoginSuperviseur, u);
      return false;
    }
    String login = nouvelle ? String() : ALigne.LoginUtilisateur;
    if (!SaisirCellule(AListe, 128, true, login)) return false;
    const TypeLoginOffusque offusque = TypeLoginOffusque::Create(login);
    // For an existing user the stored secret judges the new login and supplies the message. A new
    // line has no earlier secret to set it against.
    if (!nouvelle) {
      String message;
      if (!secret.ControlerNouveauLogin(offusque, message, false)) {
        AfficherMessageErreur(message);
        return false;
      }
    }
    // The length is that of the trimmed text, so "a" followed by a space is refused and "ab"
    // passes.
    if (login.size() < 2) {
      AfficherMessageErreur(Res(RS_LoginTropCourt), Res(ContenuAffVN_UtilisateursEdition_RS_CreationImpossible));
      return false;
    }
    secret.AffecterLogin(offusque);
    ALigne.LoginUtilisateur = login;
    // 0 means that nobody has this login. A user who types his own login again is found as its
    // holder and passes, because the number is his; any other holder ends the edit.
    const uint32_t titulaire = base->Utilisateur()->NumeroParLogin(offusque);
    if (titulaire == 0 || titulaire == ALigne.NumeroUtilisateur) return true;
    AfficherMessageErreur(Res(RS_IdentifiantExistant), Res(nouvelle ? ContenuAffVN_UtilisateursEdition_RS_CreationImpossible : RS_ModificationImpossible));
    return false;
  }
  case ColNom: {
    if (ALigne.EstSuperviseur) {
      RefusSuperviseur(RS_NomSuperviseur, u);
      return false;
    }
    String nom = u.Nom;
    if (!SaisirCellule(AListe, 100, true, nom)) return false;
    // An initial password equal to the name is not allowed, and this check holds the rule from the
    // name's side: changing the name to the current password is refused. ColMotDePasse holds it
    // from the other side by forbidding the name.
    if (!nouvelle && secret.EstUnMotDePasseInitial() &&
        secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(nom))) {
      AfficherMessageErreur(Res(ContenuAffVN_UtilisateursEdition_RS_NomEgalMotDePasse));
      return false;
    }
    ALigne.StrNomPrenom.clear();
    u.Nom = nom;
    if (!nom.empty()) return true;
    AfficherMessageErreur(Res(RS_NomObligatoire));
    return false;
  }
  case ColPrenom:
  case ColCivilite: {
    if (ALigne.EstSuperviseur) {
      RefusSuperviseur(AColonne == ColPrenom ? RS_PrenomSuperviseur : RS_CiviliteSuperviseur, u);
      return false;
    }
    // Both columns share one path, the reference choosing the field. A blank is accepted here,
    // unlike for the login and the name, so either value can be cleared.
    String& champ = AColonne == ColPrenom ? u.Prenom : u.Civilite;
    String texte = champ;
    if (!SaisirCellule(AListe, AColonne == ColPrenom ? 100 : 30, false, texte)) return false;
    champ = texte;
    ALigne.StrNomPrenom.clear();
    return true;
  }
  case ColStatut: {
    if (ALigne.EstSuperviseur) {
      AfficherMessageErreur(Res(RS_SuperviseurToujoursSuper));
      return false;
    }
    if (!super) {
      AfficherMessageErreur(Res(RS_SeulSuperAdministrateurStatut));
      return false;
    }
    using FU = TypeFonctionUtilisateur;
    TypeFonctionsUtilisateur& f = u.FonctionsUtilisateur;
    FU statut = StatutDe(f);
    ChoisirStatutUtilisateur(statut);
    // The warning comes up only when the connected user is a super administrator and lowers his
    // own status. Anything but yes leaves the functions untouched, since they are changed after
    // this point.
    if (f.Contient(FU::FU_SuperAdministrateur) && ALigne.NumeroUtilisateur == NumeroUtilisateurConnecte() &&
        statut != FU::FU_SuperAdministrateur && PoserQuestionOuiNon(Res(RS_PerteDroitsSuper)) != mrYes)
      return false;
    // Each choice sets both flags, so no earlier combination survives: a potential administrator
    // has only his own flag, a super administrator has both, a plain user has neither. The whole
    // set is later sent in one call.
    if (statut == FU::FU_AdminBasePotentiel) {
      f.Exclure(FU::FU_SuperAdministrateur);
      f.Inclure(FU::FU_AdminBasePotentiel);
    } else if (statut == FU::FU_SuperAdministrateur) {
      f.Inclure(FU::FU_SuperAdministrateur);
      f.Inclure(FU::FU_AdminBasePotentiel);
    } else {
      f.Exclure(FU::FU_SuperAdministrateur);
      f.Exclure(FU::FU_AdminBasePotentiel);
    }
    ALigne.OrdreFctUtilisateur = 0;
    return true;
  }
  case ColMotDePasse: {
    // Tested again although the read-only test covers it, since that one lets the creation line
    // through.
    if (!PeutGererSecurite(ALigne.NumeroUtilisateur)) {
      AfficherMessageErreur(Res(RS_DroitsInsuffisantsSecurite));
      return false;
    }
    const String avant = secret.StrMotDePasseEdition(false);
    String texte = avant;
    // Neither the mask nor the stored password typed again is a change.
    if (!SaisirMotDePasseEnPlaceListe(AListe ? AListe->Grille() : nullptr, 32, texte) ||
        texte == MotDePassePersonnaliseMasque || texte == avant)
      return false;
    TypePolitiqueSecurite politique;
    if (base->PolitiqueSecurite()->ExistePolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif))
      politique = base->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    const String interdites[] = {u.Nom, ALigne.LoginUtilisateur};
    // Without the hook, the text must be non-empty and reach the policy's minimum length; the
    // forbidden words are then not looked at.
    const bool valide = VerifierMotDePasse ? VerifierMotDePasse(politique.TailleMinMotDePasse,
                                                                politique.OptionsGenerationMotDePasse, texte, interdites)
                                           : !texte.empty() && int32_t(texte.size()) >= politique.TailleMinMotDePasse;
    if (!valide) return false;
    // The typed password travels in the row because ValiderColonne needs it to call the service.
    // The secret is updated as well, so that the working row agrees with it.
    ALigne.MotDePasseSaisi = TypeMotDePasseOffusque::Create(texte);
    secret.AffecterMotDePasseInitial(ALigne.MotDePasseSaisi);
    ALigne.StrMotDePasseVisu.clear();
    return true;
  }
  case ColEmail: {
    if (superviseurBloque) return false;
    // Stored encrypted, so the text is decrypted for the input and encrypted again afterwards.
    // There is no comparison with the earlier text: validating the same address still counts as a
    // change and is sent.
    String texte = base->DechiffrerSensible(u.Email);
    if (!SaisirCellule(AListe, 100, false, texte)) return false;
    u.Email = base->ChiffrerSensible(texte);
    return true;
  }
  case ColIndicatifFixe:
  case ColNumeroFixe:
  case ColIndicatifPortable:
  case ColNumeroPortable: {
    if (superviseurBloque) return false;
    const bool indicatif = AColonne == ColIndicatifFixe || AColonne == ColIndicatifPortable;
    // Columns 10 and 11 give the mobile telephone, 8 and 9 the landline. The value is stored as
    // typed; completing or removing the code is left to ValiderTelephone.
    TypeTelephoneChiffre& telephone = Telephone(u, AColonne >= ColIndicatifPortable);
    String texte = indicatif ? telephone.GetIndicatif(chiffreurs.Get()) : telephone.GetNumero(chiffreurs.Get());
    if (!SaisirCellule(AListe, indicatif ? 4 : 20, false, texte)) return false;
    if (indicatif)
      telephone.SetIndicatif(texte, chiffreurs.Get());
    else
      telephone.SetNumero(texte, chiffreurs.Get());
    return true;
  }
  case ColCas:
  case ColWsFed:
  case ColSaml: {
    if (superviseurBloque) return false;
    // These identifiers are kept in the row itself and not in its user, so ValiderColonne reads
    // them from there.
    String& champ = AColonne == ColCas     ? ALigne.IdentifiantCas
                    : AColonne == ColWsFed ? ALigne.IdentifiantWsFed
                                           : ALigne.IdentifiantSaml;
    String texte = champ;
    if (!SaisirCellule(AListe, 80, false, texte)) return false;
    champ = texte;
    // The caller's row index goes back one higher. An accepted family choice in a list without
    // headings is the one other case that does this.
    ++ARow;
    return true;
  }
  case ColAdresse1:
  case ColAdresse1 + 1:
  case ColAdresse1 + 2:
  case ColAdresse1 + 3:
  case ColCodePostal: {
    if (superviseurBloque) return false;
    TypeChaineChiffree* champ = ChampAdresse(u, AColonne);
    const String avant = base->Dechiffrer(*champ);
    String texte = avant;
    // The same text validated again is no change: it ends in False and nothing is sent to the
    // service.
    if (!SaisirCellule(AListe, 60, false, texte) || texte == avant) return false;
    *champ = base->Chiffrer(texte);
    return true;
  }
  case ColVille:
  case ColRegion:
  case ColPays: {
    if (superviseurBloque) return false;
    uint32_t& champ = AColonne == ColVille ? u.NumeroVille : AColonne == ColRegion ? u.NumeroRegion : u.NumeroPays;
    // The chooser works on a copy, so a cancelled or unchanged choice leaves the user's number as
    // it was.
    uint32_t numero = champ;
    const bool choisi = AColonne == ColVille    ? SaisirVilleBU(base, numero)
                        : AColonne == ColRegion ? SaisirRegionBU(base, numero)
                                                : SaisirPaysBU(base, numero);
    if (!choisi || numero == champ) return false;
    champ = numero;
    return true;
  }
  default:
    // Either the fixed family column or one of the columns that stand for a family. Any other
    // position not handled above cannot be edited.
    if (AColonne == ColFamille || Table()->FamilleDeColonne(AColonne) != 0)
      return EditerFamille(AListe, AColonne, ARow, ALigne);
    return false;
  }
}

bool TContenuAffUtilisateur::EditerFamille(TListeSelec* AListe, int32_t AColonne, int32_t& ARow,
                                           TypeAffUtilisateur& ALigne) {
  TTableAffUtilisateur* table = Table();
  TBaseXiUTI* base = table->Base();
  const uint32_t famille = AColonne == ColFamille ? table->FamilleCourante : table->FamilleDeColonne(AColonne);
  // Taken before the chooser opens, because it receives a family editor and may come back with
  // another list of families. Comparing the two lists shows whether that happened.
  const std::vector<uint32_t> avant = base->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur);
  const uint32_t utilisateur = ALigne.NumeroUtilisateur;
  bool r = false;
  // The chooser must be called first: the second reading of the families means something only once
  // it has closed. True is kept for a validated choice with the same families and no headings; in
  // the other cases the refresh shows the result.
  if (SaisirFamillesBU(FGestionBase.Get(), std::span<const uint32_t>(&utilisateur, 1),
                       TypeGenreFamilleBU::GFBU_Utilisateur, famille, true, OuvrirEditeurFamilles) &&
      base->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur) == avant && !table->AvecRubriques) {
    ++ARow;
    r = true;
  }
  // A changed family list or a grouped list is rebuilt by the refresh.
  ALigne.Rubriques.clear();
  const std::vector<uint32_t> rubriques = SousFamillesUtilisateur(base, utilisateur, table->FamilleRubriques);
  if (table->AvecRubriques) {
    // The row stays under its present heading if the user still belongs there. For a row under 7:
    // subfamilies 7 and 9 keep 7, subfamilies 4 and 9 move it to 4, and none at all gives 0.
    const uint32_t rubrique =
        std::find(rubriques.begin(), rubriques.end(), ALigne.NumeroRubrique) != rubriques.end() ? ALigne.NumeroRubrique
        : rubriques.empty()                                                                       ? 0
                                                                                                  : rubriques.front();
    table->RubriquesDeployees.Ajouter(rubrique);
    // The table leaves edit mode before the refresh runs. The selection is set afterwards, on the
    // rows the refreshed table has for this user, and only on those under the chosen heading.
    table->FEnEdition = false;
    if (FSurActualiser) FSurActualiser();
    std::vector<uint32_t> lignes;
    for (uint32_t n : table->LignesUtilisateur(utilisateur))
      if (table->Table().Donnees(n).NumeroRubrique == rubrique) lignes.push_back(n);
    if (AListe) SetArticlesSelectionnes(AListe, lignes);
  } else {
    // With an accepted choice the edit goes on to its storing step, so edit mode stays on;
    // otherwise it ends here, before the refresh.
    if (!r) table->FEnEdition = false;
    if (FSurActualiser) FSurActualiser();
  }
  return r;
}

bool TContenuAffUtilisateur::ControleurJoignable() {
  // Only the client application depends on a connection that can be down. Without application
  // information, or in any other kind of application, the answer is True and no check is made.
  if (!FInformationApplication || FInformationApplication->GetGenre() != TypeGenreApplicationQuorlin::GAQ_Client)
    return true;
  return VerifierRoduruzivaActif();
}

void TContenuAffUtilisateur::ApresEditionCellule(uint32_t ANumero, const TypeAffUtilisateur& ALigne,
                                                 int32_t AColonne) {
  // Lowers the flag on every way out, early returns and exceptions included, so that a failed
  // change cannot leave the list marked as being edited.
  struct TFin {
    bool& FDrapeau;
    ~TFin() { FDrapeau = false; }
  } fin{EditionEnCours};
  if (!ControleurJoignable()) return;
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  TypeAffUtilisateur ligne = ALigne;
  // Set to a failure before the call and emptied by ValiderColonne on success. A path that forgets
  // to empty it is thus reported as a failure, never taken for a success.
  String echec = Res(RS_EchecModification);
  try {
    ValiderColonne(base, ligne, AColonne, echec);
  } catch (const std::exception& E) {
    // A text still set takes the place of the exception's own. When it was emptied beforehand, as
    // ValiderIdentifiant does before it calls its services, the exception's message is shown.
    throw Exception(echec.empty() ? MessageException(E) : echec);
  }
  // Covers refusals without an exception, such as an identifier held by another user. Leaving by
  // an exception also skips the Modifier below, so the table keeps its old row.
  if (!echec.empty()) throw Exception(echec);
  // What the controller stored, the copy holding it now.
  try {
    ligne.MAJUtilisateur(base->Utilisateur(), base->IdSourceIdentifiant());
  } catch (const std::exception&) {
    // A user gone meanwhile: its row goes at the next rebuild.
  }
  ligne.StrNomPrenom.clear();
  ligne.StrMotDePasseVisu.clear();
  // The typed password must not remain in the row that goes back into the table.
  ligne.MotDePasseSaisi = TypeMotDePasseOffusque();
  ligne.OrdreFctUtilisateur = 0;
  ligne.StrVille.clear();
  ligne.StrRegion.clear();
  ligne.StrPays.clear();
  ligne.Rubriques.clear();
  FTable->Table().Modifier(ANumero, ligne);
}

// AEchec is emptied once the change went through; left set, it is the
// failure's text.
void TContenuAffUtilisateur::ValiderColonne(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne, int32_t AColonne,
                                            String& AEchec) {
  TRef<IServiceUtilisateur> service = ABase->GetServiceUtilisateur();
  const uint32_t u = ALigne.NumeroUtilisateur;
  const TypeUtilisateur& utilisateur = Table()->UtilisateurDe(ALigne);
  const uint32_t serveur = uint32_t(NumeroServeurDonneesDuModifiant);
  switch (AColonne) {
  case ColActif: service->GererDesactivation(u, ALigne.EstDesactive); break;
  case ColLogin: service->ModifierLogin(u, utilisateur.SecretAuthentification.Login); break;
  case ColNom:
  case ColPrenom: {
    // Replaces the general text before the call: if the name or first name is refused, the user
    // reads that the pair already exists.
    AEchec = Res(RS_NomPrenomExistant);
    if (AColonne == ColNom)
      service->ModifierNom(u, utilisateur.Nom);
    else
      service->ModifierPrenom(u, utilisateur.Prenom);
    break;
  }
  case ColCivilite: service->ModifierCivilite(u, utilisateur.Civilite); break;
  case ColStatut: service->ModifierFonctions(u, utilisateur.FonctionsUtilisateur); break;
  case ColMotDePasse:
    // A password one sets for oneself is stored as a personal one, a password set for somebody
    // else as an initial one. The two go through different service methods.
    if (u == NumeroUtilisateurConnecte())
      service->AffecterMotDePassePersonnalise(u, ALigne.MotDePasseSaisi, serveur);
    else
      service->AffecterMotDePasseInitial(u, ALigne.MotDePasseSaisi, serveur);
    ALigne.MotDePasseSaisi = TypeMotDePasseOffusque();
    break;
  case ColEmail: service->ModifierEmail(u, utilisateur.Email); break;
  case ColIndicatifFixe:
  case ColNumeroFixe:
  case ColIndicatifPortable:
  case ColNumeroPortable:
    ValiderTelephone(ABase, ALigne, AColonne >= ColIndicatifPortable,
                     AColonne == ColNumeroFixe || AColonne == ColNumeroPortable);
    break;
  // The three identifier columns return instead of breaking: ValiderIdentifiant decides on AEchec
  // itself, and the clear at the end would wipe out its refusal.
  case ColCas: ValiderIdentifiant(ABase, ALigne, TypeSrcIdentifiant::SI_Cas, ALigne.IdentifiantCas, AEchec); return;
  case ColWsFed:
    ValiderIdentifiant(ABase, ALigne, TypeSrcIdentifiant::SI_WsFed, ALigne.IdentifiantWsFed, AEchec);
    return;
  case ColSaml: ValiderIdentifiant(ABase, ALigne, TypeSrcIdentifiant::SI_Saml, ALigne.IdentifiantSaml, AEchec); return;
  case ColAdresse1: service->ModifierAdresse1(u, utilisateur.Adresse1); break;
  case ColAdresse1 + 1: service->ModifierAdresse2(u, utilisateur.Adresse2); break;
  case ColAdresse1 + 2: service->ModifierAdresse3(u, utilisateur.Adresse3); break;
  case ColAdresse1 + 3: service->ModifierAdresse4(u, utilisateur.Adresse4); break;
  case ColCodePostal:
    // The postal code and the places go through the table operations, here with a list of one
    // user.
    service->ModifierTableauCodePostal({u}, utilisateur.CodePostal, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    break;
  case ColVille:
    service->ModifierTableauVille({u}, utilisateur.NumeroVille, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    break;
  case ColRegion:
    service->ModifierTableauRegion({u}, utilisateur.NumeroRegion, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    break;
  case ColPays:
    service->ModifierTableauPays({u}, utilisateur.NumeroPays, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    break;
  default:
    // The family choice wrote its relations itself.
    break;
  }
  AEchec.clear();
}

void TContenuAffUtilisateur::ValiderIdentifiant(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne,
                                                TypeSrcIdentifiant ASource, const String& AIdentifiant,
                                                String& AEchec) {
  const uint32_t u = ALigne.NumeroUtilisateur;
  TXiIdSourceIdentifiant* identifiants = ABase->IdSourceIdentifiant();
  // An empty text has no holder and is not looked up, so clearing an identifier never collides
  // with another user who has none.
  const uint32_t titulaire =
      AIdentifiant.empty()
          ? 0
          : identifiants->NumeroUtilisateurParSourceEtIdentifiant(ASource, TypeLoginOffusque::Create(AIdentifiant));
  if (titulaire != 0) {
    if (titulaire != u) AEchec = Res(RS_IdentifiantAffecte);
    return;
  }
  // An exception on the way is the failure's text.
  AEchec.clear();
  if (ASource == TypeSrcIdentifiant::SI_Cas) {
    TRef<IServiceUtilisateur> service = ABase->GetServiceUtilisateur();
    // The old identifier is cleared before the new one is set. An empty text follows the same
    // path, the second call then receiving the blank.
    service->EffacerIdentifiantCASTableau({u});
    service->ModifierIdentifiantCAS(u, AIdentifiant);
    return;
  }
  TRef<IServiceIdSourceIdentifiant> service =
      Supports<IServiceIdSourceIdentifiant>(ABase->GetService(IServiceIdSourceIdentifiant::IID));
  // For the other sources the stored record is deleted first and a new one written only if there
  // is text. Clearing the cell therefore just deletes, and a user without a record skips the first
  // step.
  if (const uint32_t existant = identifiants->NumeroParUtilisateurEtSource(u, ASource)) service->Supprimer(existant);
  if (!AIdentifiant.empty()) service->Modifier(u, ASource, TypeLoginOffusque::Create(AIdentifiant));
}

void TContenuAffUtilisateur::ValiderTelephone(TBaseXiUTI* ABase, TypeAffUtilisateur& ALigne, bool APortable,
                                              bool ANumero) {
  TRef<IServiceUtilisateur> service = ABase->GetServiceUtilisateur();
  TRef<IFournisseurChiffreurs> chiffreurs = ABase->GetFournisseurChiffreurs();
  const uint32_t u = ALigne.NumeroUtilisateur;
  TypeTelephoneChiffre& telephone = Telephone(Table()->UtilisateurModifiable(ALigne), APortable);
  const String indicatif = telephone.GetIndicatif(chiffreurs.Get());
  const String numero = telephone.GetNumero(chiffreurs.Get());
  // Sends the code first and writes it into the working row afterwards, so a refused code is not
  // put there.
  const auto envoyerIndicatif = [&](const String& ACode) {
    if (APortable)
      service->ModifierIndicatifTelephonePortable(u, ACode);
    else
      service->ModifierIndicatifTelephoneFixe(u, ACode);
    telephone.SetIndicatif(ACode, chiffreurs.Get());
  };
  // Sent before the code is looked at, even when empty, since clearing the number is a change of
  // its own. A code that is edited leaves the number alone.
  if (ANumero) {
    if (APortable)
      service->ModifierNumeroTelephonePortable(u, numero);
    else
      service->ModifierNumeroTelephoneFixe(u, numero);
  }
  if (numero.empty()) {
    // No number: no calling code either.
    if (!indicatif.empty()) envoyerIndicatif(String());
    return;
  }
  // A landline code is sent as typed, blank included, and a landline number never brings a code
  // with it. Completion with the default code concerns mobiles only.
  if (!APortable) {
    if (!ANumero) envoyerIndicatif(indicatif);
    return;
  }
  String message;
  // Example: a mobile number typed with no code is sent, then the completed code differs from the
  // empty one and is sent too. With a code already present, nothing is completed and the number
  // goes alone.
  const TypeTelephone normalise = NormaliserTelephone(indicatif, numero, IndicatifParDefaut(), message);
  // A calling code typed is sent as it was completed; a number typed sends
  // the code only when the completion changed it.
  if (!ANumero || normalise.GetIndicatif() != indicatif) envoyerIndicatif(normalise.GetIndicatif());
  if (!message.empty()) AfficherMessageInformation(message);
}

void TContenuAffUtilisateur::AjouterLigneTable(const TypeAffUtilisateur& ALigne, uint32_t& ANumero) {
  struct TFin {
    bool& FDrapeau;
    ~TFin() { FDrapeau = false; }
  } fin{EditionEnCours};
  // Stays 0 on every path that adds no row, which is how the caller can tell.
  ANumero = 0;
  // Throws where the edit of an existing cell simply returns: TraiterException recognises this
  // type and gives it the text about the connection.
  if (FInformationApplication && FInformationApplication->GetGenre() == TypeGenreApplicationQuorlin::GAQ_Client &&
      !RoduruzivaActif())
    throw ERoduruzivaDeconnecte(Res(RS_RoduruzivaDesactive));
  TTableAffUtilisateur* table = Table();
  TBaseXiUTI* base = table->Base();
  if (!base) return;
  uint32_t cree = 0;
  const TypeUtilisateur& nouveau = table->UtilisateurDe(ALigne);
  // Only the name, first name and login of the new line are sent, with the plain user function. A
  // status above that has to be given by a later edit.
  base->GetServiceUtilisateur()->Creer(String(), nouveau.Nom, nouveau.Prenom, nouveau.SecretAuthentification.Login,
                                       {TypeFonctionUtilisateur::FU_UtilisateurBase}, cree);
  if (cree == 0) return;
  ANumero = table->AjouterUtilisateur(cree, 0);
  const TypeAffUtilisateur* ligne = table->Table().DonneesSiExiste(ANumero);
  // In a grouped list the new row can sit under a folded heading and would not be seen. Without
  // headings, without a row or without a parent there is nothing to unfold.
  if (!table->AvecRubriques || !ligne || ligne->FChampParente == 0) return;
  TypeAffUtilisateur rubrique;
  if (!table->Table().Lire(ligne->FChampParente, rubrique) || rubrique.FDeployee) return;
  rubrique.FDeployee = true;
  // The heading is unfolded in the table for now, and its number is added to the set that
  // ModifierFamille also fills before it rebuilds the list.
  table->Table().Modifier(ligne->FChampParente, rubrique);
  table->RubriquesDeployees.Ajouter(rubrique.NumeroRubrique);
}

bool TContenuAffUtilisateur::TraiterException(int32_t AContexte, const std::exception& E) {
  // This context has two fixed texts: the one for a lost connection, and for any other exception
  // the one about an existing name, whatever the exception itself says. Elsewhere the exception's
  // own message is shown. Both branches return True.
  if (AContexte == 2) {
    if (dynamic_cast<const ERoduruzivaDeconnecte*>(&E))
      AfficherMessageErreur(Res(RS_RoduruzivaDesactive), Res(RS_ModificationImpossible));
    else
      AfficherMessageErreur(Res(RS_NomPrenomExistant), Res(ContenuAffVN_UtilisateursEdition_RS_CreationImpossible));
    return true;
  }
  AfficherMessageErreur(MessageException(E), Res(RS_ModificationImpossible));
  return true;
}

} // namespace Quorlin
