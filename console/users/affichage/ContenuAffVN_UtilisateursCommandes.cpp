// The commands the user list runs on its selected users.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"

#include "application/MessageSimple.h"
#include "console/core/SaisirTexteSkin.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/Format.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_RefusModification, u"%d/%d utilisateurs n'ont pas pu être modifiés")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_AucunSupprimable,
             u"Ces utilisateurs sélectionnés ne peuvent pas être supprimés :")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtSuperviseur, u"l'utilisateur Superviseur")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtConnecte, u"l'utilisateur connecté")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtAffecte,
             u"les utilisateurs affectés à un profil d'utilisation pour au moins un ruvuvere")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CourtSuperAdministrateur,
             u"vos droits sont insuffisants pour supprimer les superadministrateurs")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongSuperviseur,
             u"Il est impossible de supprimer l'utilisateur Superviseur !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongConnecte, u"Il est impossible de supprimer l'utilisateur connecté !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongAffecte,
             u"L'utilisateur est affecté à un profil d'utilisation pour au moins un ruvuvere !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_LongSuperAdministrateur,
             u"Vos droits sont insuffisants pour supprimer un superadministrateur !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_VraimentSupprimer, u"Voulez-vous vraiment supprimer la sélection ?")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_CertainsNonSupprimables,
             u"Certains utilisateurs ne peuvent pas être supprimés :")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_SuppressionPartielle, u"Suppression partielle !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_SuppressionImpossible, u"Suppression impossible !")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_Affecter, u"Affecter...")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_PINMultiselection,
             u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_IndicatifPortable,
             u"Indicatif de téléphone portable\r\n(pris en compte si le numéro a été saisi)")
QL_RESSOURCE(ContenuAffVN_UtilisateursCommandes, RS_IndicatifsRemplaces,
             u"%d indicatifs absents ou incohérents ont été remplacés")

std::vector<uint32_t> TContenuAffUtilisateur::UtilisateursGerables(const std::vector<uint32_t>& AUtilisateurs) {
  std::vector<uint32_t> r;
  for (uint32_t u : AUtilisateurs)
    if (PeutGererSecurite(u)) r.push_back(u);
  return r;
}

void TContenuAffUtilisateur::SignalerRefus(int32_t ARefuses, int32_t ANombreSelectionnes) {
  if (ARefuses > 0)
    AfficherMessageErreur(Format(Res(RS_RefusModification), {int64_t(ARefuses), int64_t(ANombreSelectionnes)}));
}

uint32_t TContenuAffUtilisateur::NumeroUtilisateurConnecte() {
  TBaseXiUTI* base = Table()->Base();
  auto* qui = dynamic_cast<TQuiUTI*>(base ? base->GetQui() : nullptr);
  return qui ? qui->GetNumeroArticle() : 0;
}

bool TContenuAffUtilisateur::ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>& AElements) {
  return SupprimerUtilisateurs(GetReferencesSelectionnees(), int32_t(AElements.size()));
}

bool TContenuAffUtilisateur::SupprimerUtilisateurs(const std::vector<uint32_t>& AUtilisateurs,
                                                   int32_t ANombreSelectionnes) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return false;
  TXiUtilisateur* utilisateurs = base->Utilisateur();
  const bool super = ConnecteEstSuperAdministrateur();
  const uint32_t connecte = NumeroUtilisateurConnecte();
  // The refusals in the order they are told.
  enum { Superviseur, Connecte, Affecte, SuperAdministrateur, NombreRefus };
  bool refus[NombreRefus] = {};
  std::vector<uint32_t> supprimables;
  for (uint32_t u : AUtilisateurs) {
    TypeUtilisateur utilisateur;
    if (!utilisateurs->Lire(u, utilisateur)) continue;
    if (utilisateurs->EstUtilisateurInitial(u))
      refus[Superviseur] = true;
    else if (connecte != 0 && u == connecte)
      refus[Connecte] = true;
    else if (!super && !base->AffectationUtilisateur()->NumerosParUtilisateur(u).empty())
      refus[Affecte] = true;
    else if (!super && TXiUtilisateur::EstSuperAdministrateur(utilisateur))
      refus[SuperAdministrateur] = true;
    else
      supprimables.push_back(u);
  }
  static const TChaineRessource* const courts[] = {&RS_CourtSuperviseur, &RS_CourtConnecte, &RS_CourtAffecte,
                                                   &RS_CourtSuperAdministrateur};
  static const TChaineRessource* const longs[] = {&RS_LongSuperviseur, &RS_LongConnecte, &RS_LongAffecte,
                                                  &RS_LongSuperAdministrateur};
  String refusTexte;
  if (supprimables.empty()) refusTexte = Res(RS_AucunSupprimable) + u"\r\n";
  for (int k = 0; k < NombreRefus; ++k) {
    if (!refus[k]) continue;
    if (ANombreSelectionnes > 1)
      refusTexte += u" - " + Res(*courts[k]) + u"\r\n";
    else
      refusTexte = Res(*longs[k]);
  }
  const bool avecRefus = refus[Superviseur] || refus[Connecte] || refus[Affecte] || refus[SuperAdministrateur];
  if (supprimables.empty()) {
    AfficherMessageErreur(refusTexte, Res(RS_SuppressionImpossible));
    return false;
  }
  const int32_t reponse =
      avecRefus ? PoserQuestionOuiNon(Res(RS_VraimentSupprimer) + u"\r\n" + Res(RS_CertainsNonSupprimables) + u"\r\n" +
                                          refusTexte,
                                      Res(RS_SuppressionPartielle))
                : PoserQuestionOuiNon(Res(RS_VraimentSupprimer));
  if (reponse != mrYes) return false;
  try {
    base->GetServiceUtilisateur()->SupprimerTableau(supprimables);
  } catch (const std::exception&) {
    // The rows below show what the controller kept.
  }
  // The rows of the users the copy no longer holds go.
  std::vector<uint32_t> lignes;
  for (uint32_t n : FTable->Table().GetNumeros()) {
    const TypeAffUtilisateur& ligne = FTable->Table().Donnees(n);
    TypeUtilisateur utilisateur;
    if (!ligne.EstRubrique() && !utilisateurs->Lire(ligne.NumeroUtilisateur, utilisateur)) lignes.push_back(n);
  }
  if (!lignes.empty()) FTable->Table().Supprimer(lignes);
  return true;
}

std::function<bool(TBaseXiUTI*, IInformationApplication*, uint32_t)> TContenuAffUtilisateur::ReinitialiserCodePIN;

bool TContenuAffUtilisateur::GenererNouveauPIN(const std::vector<uint32_t>& AArticles, int32_t ANombreSelectionnes) {
  if (ANombreSelectionnes > 1) {
    AfficherMessageInformation(Res(RS_PINMultiselection));
    return false;
  }
  TBaseXiUTI* base = Table()->Base();
  const TypeAffUtilisateur* ligne = AArticles.empty() ? nullptr : FTable->Table().DonneesSiExiste(AArticles.front());
  if (!base || !ligne || ligne->EstRubrique()) return false;
  if (!ReinitialiserCodePIN || !ReinitialiserCodePIN(base, FInformationApplication.Get(), ligne->NumeroUtilisateur))
    return false;
  TypeAffUtilisateur relue = *ligne;
  try {
    relue.MAJUtilisateur(base->Utilisateur(), base->IdSourceIdentifiant());
    FTable->Table().Modifier(AArticles.front(), relue);
  } catch (const std::exception&) {
    // A user gone meanwhile keeps its row until the next rebuild.
  }
  return true;
}

void TContenuAffUtilisateur::ModifierIndicatifTelPortable(const std::vector<uint32_t>& AArticles) {
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  const bool super = ConnecteEstSuperAdministrateur();
  TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
  int32_t refuses = 0;
  std::vector<uint32_t> gardes;
  String proposition;
  for (uint32_t a : AArticles) {
    const TypeAffUtilisateur* ligne = FTable->Table().DonneesSiExiste(a);
    if (!ligne || ligne->EstRubrique()) continue;
    if (ligne->EstSuperviseur && !super) {
      ++refuses;
      continue;
    }
    gardes.push_back(a);
    proposition = ligne->Utilisateur.TelephonePortable.GetIndicatif(chiffreurs.Get());
  }
  String indicatif = proposition;
  if (SaisirTexte(Res(RS_Affecter), 4, Res(RS_IndicatifPortable), true, indicatif)) {
    int32_t remplaces = 0;
    TRef<IServiceUtilisateur> service = base->GetServiceUtilisateur();
    for (uint32_t a : gardes) {
      TypeAffUtilisateur ligne = FTable->Table().Lire(a);
      String code = indicatif;
      // A number without a calling code takes the distribution country's.
      if (code.empty() && !ligne.Utilisateur.TelephonePortable.GetNumero(chiffreurs.Get()).empty()) {
        code = IndicatifParDefaut();
        ++remplaces;
      }
      try {
        service->ModifierIndicatifTelephonePortable(ligne.NumeroUtilisateur, code);
        ligne.Utilisateur.TelephonePortable.SetIndicatif(code, chiffreurs.Get());
        FTable->Table().Modifier(a, ligne);
      } catch (const std::exception&) {
        ++refuses;
      }
    }
    if (remplaces > 0) AfficherMessageInformation(Format(Res(RS_IndicatifsRemplaces), {int64_t(remplaces)}));
  }
  SignalerRefus(refuses, int32_t(AArticles.size()));
  if (FSurActualiser) FSurActualiser();
}

} // namespace Quorlin
