// A user-base service of the tests, written as the real ones are: the right
// first, then the article checks, the work in a transaction, the need of
// synchronisation, and an array operation over the single one.  It is
// registered like any other, so the rights matrix covers it too.
#pragma once

#include "userbase/tests/ServicesUTIEssai.h"

namespace EssaiServicesUTI {

// Inside the process, this is called like any interface; the declaration further down describes
// its methods to the remote call layer.
struct IServiceCadreEssai : IInterface {
  QL_INTERFACE(IServiceCadreEssai, IInterface, "{6F1C2A84-3D5E-4B97-8A20-C41E7D9B3F65}")
  virtual void Renommer(uint32_t ANumeroUtilisateur, const String& ANom) = 0;
  virtual void Supprimer(uint32_t ANumeroUtilisateur) = 0;
  // Outcomes for the array come back in the result, and AOption goes to the shared array routine
  // that runs the elements.
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                           TypeOptionOperationTableau AOption) = 0;
  virtual void ModifierFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) = 0;
  // Renames every user given, the new name received back per user.
  virtual TRef<IResultat> RenommerTableau(const std::vector<uint32_t>& ATableauUtilisateurs, const String& ANom,
                                          std::vector<uint32_t>& ATableauRenommes,
                                          TypeOptionOperationTableau AOption) = 0;
};

} // namespace EssaiServicesUTI

namespace Quorlin {
using EssaiServicesUTI::IServiceCadreEssai;
// The names listed here must match the methods and parameters of the interface, and
// DeclarerProxies uses the same names as text. QL_OUT marks the array that travels back to the
// caller.
QL_SERVICE_INVOCABLE(IServiceCadreEssai,
  (Renommer, ANumeroUtilisateur, ANom),
  (Supprimer, ANumeroUtilisateur),
  (SupprimerTableau, ATableauUtilisateurs, AOption),
  (ModifierFonctions, ANumeroUtilisateur, AFonctions),
  (RenommerTableau, ATableauUtilisateurs, ANom, QL_OUT(ATableauRenommes), AOption))
} // namespace Quorlin

namespace EssaiServicesUTI {

QL_RESSOURCE(ServiceCadreEssai, RS_NomVide, u"Le nom ne peut pas être vide")

class TServiceCadreEssai : public TImplemente<TServiceBaseUtilisateurs, IServiceCadreEssai> {
  QL_CLASSE(TServiceCadreEssai, TServiceBaseUtilisateurs)
public:
  TServiceCadreEssai(TListeProxiesServicesInvocables* AListe, TBaseXiUTI* ABase, TNetBase* ANetBase)
      : TImplemente(AListe, ABase, ANetBase) {}

  // The checks and the test of the name all come before the write, so a refusal leaves the user as
  // he was.
  void Renommer(uint32_t ANumeroUtilisateur, const String& ANom) override {
    VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
    VerifierModificationAutorisee(FBaseXiUTI->Utilisateur(), ANumeroUtilisateur);
    VerifierActe(TypeActe::ACT_ModifierIdentite, ANumeroUtilisateur);
    TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
    // Trimmed before the test, so a name made of spaces is refused like an empty one, and "
    // Martin " is stored as "Martin".
    const String nom = Trim(ANom);
    if (nom.empty()) throw Exception(Res(RS_NomVide));
    u.Nom = nom;
    FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
    // Reached only if ModifierArticle did not throw, so a failed rename signals nothing.
    SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
  }

  void Supprimer(uint32_t ANumeroUtilisateur) override {
    VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
    SupprimerElement(ANumeroUtilisateur);
  }

  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauUtilisateurs,
                                   TypeOptionOperationTableau AOption) override {
    // Asked once for the whole array: without the right, the call ends before any element is tried
    // and Essayes stays as it was.
    VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
    // Runs the same step as Supprimer for each element, so the single and the array forms apply
    // the same checks.
    return SupprimerTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs, AOption,
                                    [this](uint32_t n) { SupprimerElement(n); });
  }

  void ModifierFonctions(uint32_t ANumeroUtilisateur, TypeFonctionsUtilisateur AFonctions) override {
    // Unlike the other methods, this one asks about the user concerned: holding the right is not
    // enough, it must cover this user.
    VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateur(ANumeroUtilisateur));
    VerifierModificationAutorisee(FBaseXiUTI->Utilisateur(), ANumeroUtilisateur);
    // The act carries the functions asked for, so the decision can depend on the new status and
    // not just on the user.
    VerifierActe(TActe(TypeActe::ACT_ModifierStatut, ANumeroUtilisateur, AFonctions));
    TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
    // Replaces the whole set: a function missing from AFonctions is lost.
    u.FonctionsUtilisateur = AFonctions;
    FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
  }

  TRef<IResultat> RenommerTableau(const std::vector<uint32_t>& ATableauUtilisateurs, const String& ANom,
                                  std::vector<uint32_t>& ATableauRenommes,
                                  TypeOptionOperationTableau AOption) override {
    VerifierDroitPresent<IDroitAdministrationUtilisateurs>();
    // The caller's array may hold numbers from an earlier call; it is emptied so that it describes
    // this one alone.
    ATableauRenommes.clear();
    return ModifierTableauArticles(FBaseXiUTI->Utilisateur(), ATableauUtilisateurs, AOption, [&](uint32_t n) {
      // Goes through the public method, so the right, the article and the act are checked again
      // for each user.
      Renommer(n, ANom);
      // Comes after Renommer, so a user whose rename throws is not listed. The array holds the
      // numbers of the renamed users; the name is the same for all.
      ATableauRenommes.push_back(n);
    });
  }

  // The elements the array operations tried, in order.
  std::vector<uint32_t> Essayes;

protected:
  // Ties each user number in the calls to the user table, so that it is sent as an article and not
  // as a bare integer. For arrays, the ".Elements" suffix points at the items. A new method that
  // takes a user number needs its line here too.
  void DeclarerProxies() override {
    // Copied to a local so that the lambda captures the table pointer and not the service.
    TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
    DeclarerProxyServiceUTI<IServiceCadreEssai>([utilisateurs](TInfoServiceInvocableAuto* AInfo) {
      DefinirSerialisateurNumero(AInfo, u"Renommer", u"ANumeroUtilisateur", utilisateurs);
      DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumeroUtilisateur", utilisateurs);
      DefinirSerialisateurNumero(AInfo, u"SupprimerTableau", u"ATableauUtilisateurs.Elements", utilisateurs);
      DefinirSerialisateurNumero(AInfo, u"ModifierFonctions", u"ANumeroUtilisateur", utilisateurs);
      DefinirSerialisateurNumero(AInfo, u"RenommerTableau", u"ATableauUtilisateurs.Elements", utilisateurs);
      DefinirSerialisateurNumero(AInfo, u"RenommerTableau", u"ATableauRenommes.Elements", utilisateurs);
    });
  }

private:
  // The per-element step: the public caller has checked the right.
  void SupprimerElement(uint32_t ANumeroUtilisateur) {
    // Noted before the checks, so refused elements appear in Essayes as well as deleted ones.
    Essayes.push_back(ANumeroUtilisateur);
    VerifierSuppressionAutorisee(FBaseXiUTI->Utilisateur(), ANumeroUtilisateur);
    VerifierActe(TypeActe::ACT_SupprimerUtilisateur, ANumeroUtilisateur);
    // The deletion and its need share one transaction: if the deletion throws, nothing is
    // signalled, and if an outer transaction is cancelled, both are dropped.
    EnTransaction([&] {
      FBaseXiUTI->Utilisateur()->SupprimerArticles({ANumeroUtilisateur});
      SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Utilisateur);
    });
  }
};

} // namespace EssaiServicesUTI
