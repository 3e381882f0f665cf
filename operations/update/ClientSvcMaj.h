// The update client the rest of a program sees: the low-level client behind
// IClientSvcMaj, the update policy (which version, when to download and
// install it, whether to stop), and the service's journal for the journal
// readers.
#pragma once

#include "communication/I_AdminJournalEvenement.h"
#include "operations/update/ClientBasNiveauSvcMaj.h"

namespace Quorlin {

QL_RESSOURCE(ClientSvcMaj, ClientSvcMaj_RS_ExtractionNonImplementee, u"Extraction sur ce journal non implémentée")

struct IClientSvcMaj : ISourceJournalEvenements {
  QL_INTERFACE(IClientSvcMaj, ISourceJournalEvenements, "{58DA1C67-183D-4814-A268-A8C518F3A919}")
  virtual bool EstConnecte() = 0;
  virtual bool ServiceTelechargementAccessible() = 0;
  virtual TypeParamClientSvcMaj GetParam() = 0;
  virtual void SetParam(const TypeParamClientSvcMaj& AParam) = 0;
  virtual TRef<IInformationApplication> GetInformationApplication() = 0;
  virtual TypeVersion GetMeilleureVersion() = 0;
  virtual void SetMeilleureVersion(const TypeVersion& AVersion) = 0;
  virtual void Demarrer() = 0;
  virtual void Arreter() = 0;
  virtual void AttendreConnexionServiceMaj() = 0;
  virtual bool MettreAJour() = 0;
  virtual bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp,
                             TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                             TypeNatureDelaiAvantMaj& ANatureDelai) = 0;
  virtual void Abonner(IAbonneClientSvcMaj* AAbonne) = 0;
  virtual void Desabonner(IAbonneClientSvcMaj* AAbonne) = 0;
  virtual TRef<IClientBasNiveauSvcMaj> GetClientBasNiveau() = 0;
};

struct IClientSvcMajPrincipal : IClientSvcMaj {
  QL_INTERFACE(IClientSvcMajPrincipal, IClientSvcMaj, "{CF1DFB7B-D17A-451E-BB46-80A42DF4CCC7}")
  // True when the program must stop now: the service is installing.
  virtual bool MettreAJourVersDerniereVersion(bool ASilencieux) = 0;
};

// The console's face of its update client: a console follows the version of
// the controllers it administers.
struct IClientSvcMajSecondaire : IClientSvcMaj {
  QL_INTERFACE(IClientSvcMajSecondaire, IClientSvcMaj, "{C082FC95-59FE-437C-8CD9-1DE78707117F}")
  // True when the program must stop now: the service is installing.
  virtual bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee,
                                      bool ASilencieux) = 0;
  virtual bool EstSecondaireActif() = 0;
};

class TClientSvcMaj : public TImplemente<TObjetInterfacable, IClientSvcMaj> {
  QL_CLASSE(TClientSvcMaj, TObjetInterfacable)
public:
  explicit TClientSvcMaj(IClientBasNiveauSvcMaj* AClientBasNiveau) : FClientBasNiveau(AClientBasNiveau) {}

  // The service's journal as a document; a text that does not read (or is
  // too long) gives an empty document.
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndiceJournal) override;
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& ADescripteur) override;

  bool EstConnecte() override { return FClientBasNiveau->EstConnecte(); }
  bool ServiceTelechargementAccessible() override { return FClientBasNiveau->ServiceTelechargementAccessible(); }
  TypeParamClientSvcMaj GetParam() override { return FClientBasNiveau->GetParam(); }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { FClientBasNiveau->SetParam(AParam); }
  TRef<IInformationApplication> GetInformationApplication() override {
    return FClientBasNiveau->GetInformationApplication();
  }
  TypeVersion GetMeilleureVersion() override { return FClientBasNiveau->GetMeilleureVersion(); }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { FClientBasNiveau->SetMeilleureVersion(AVersion); }
  void Demarrer() override { FClientBasNiveau->Demarrer(); }
  void Arreter() override { FClientBasNiveau->Arreter(); }
  void AttendreConnexionServiceMaj() override { FClientBasNiveau->AttendreConnexionServiceMaj(); }
  bool MettreAJour() override;
  bool MajProgrammee(TypeProduitQuorlin& AProduit, TypeGenreApplicationQuorlin& AGenreApp, TypeVersion& AVersion,
                     int32_t& ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj& ANatureDelai) override {
    return FClientBasNiveau->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
  }
  void Abonner(IAbonneClientSvcMaj* AAbonne) override { FClientBasNiveau->Abonner(AAbonne); }
  void Desabonner(IAbonneClientSvcMaj* AAbonne) override { FClientBasNiveau->Desabonner(AAbonne); }
  TRef<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return FClientBasNiveau; }

  // Both answer whether the program must now stop for the update.
  virtual bool MettreAJourVersDerniereVersion(bool ASilencieux) = 0;
  virtual bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee, bool ASilencieux) = 0;

  // The version to go to for AVersion: an intermediate version as it is;
  // otherwise the latest the service knows when it is of the same first
  // three numbers, else those three numbers.  Becomes the best version.
  TypeVersion ChoisirVersionCible(const TypeVersion& AVersion, bool ASilencieux);

protected:
  TRef<IClientBasNiveauSvcMaj> FClientBasNiveau;
};

class TClientSvcMajNonGraphique : public TClientSvcMaj {
  QL_CLASSE(TClientSvcMajNonGraphique, TClientSvcMaj)
public:
  using TClientSvcMaj::TClientSvcMaj;
  bool MettreAJourVersDerniereVersion(bool ASilencieux) override;
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee, bool ASilencieux) override;

private:
  // Downloads when needed, then installs; the program's refusal to stop
  // raises its reason.
  void Installer(const TypeVersion& AVersion, bool ADejaTelechargee);
};

// A client (TBase, a TClientSvcMaj) that also answers one more interface of
// the update client (the controller's, the console's): the operations of
// IClientSvcMaj reached through it are TClientSvcMaj's.
template <class TBase, class I> class TClientSvcMajAvec : public TImplemente<TBase, I> {
public:
  using TImplemente<TBase, I>::TImplemente;
  TDocumentXml GetDocumentEvenements(const std::vector<String>& C, int32_t I_) override {
    return TClientSvcMaj::GetDocumentEvenements(C, I_);
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal& D) override {
    return TClientSvcMaj::GetDocumentExtraction(D);
  }
  bool EstConnecte() override { return TClientSvcMaj::EstConnecte(); }
  bool ServiceTelechargementAccessible() override { return TClientSvcMaj::ServiceTelechargementAccessible(); }
  TypeParamClientSvcMaj GetParam() override { return TClientSvcMaj::GetParam(); }
  void SetParam(const TypeParamClientSvcMaj& P) override { TClientSvcMaj::SetParam(P); }
  TRef<IInformationApplication> GetInformationApplication() override {
    return TClientSvcMaj::GetInformationApplication();
  }
  TypeVersion GetMeilleureVersion() override { return TClientSvcMaj::GetMeilleureVersion(); }
  void SetMeilleureVersion(const TypeVersion& V) override { TClientSvcMaj::SetMeilleureVersion(V); }
  void Demarrer() override { TClientSvcMaj::Demarrer(); }
  void Arreter() override { TClientSvcMaj::Arreter(); }
  void AttendreConnexionServiceMaj() override { TClientSvcMaj::AttendreConnexionServiceMaj(); }
  bool MettreAJour() override { return TClientSvcMaj::MettreAJour(); }
  bool MajProgrammee(TypeProduitQuorlin& P, TypeGenreApplicationQuorlin& G, TypeVersion& V, int32_t& S,
                     TypeNatureDelaiAvantMaj& N) override {
    return TClientSvcMaj::MajProgrammee(P, G, V, S, N);
  }
  void Abonner(IAbonneClientSvcMaj* A) override { TClientSvcMaj::Abonner(A); }
  void Desabonner(IAbonneClientSvcMaj* A) override { TClientSvcMaj::Desabonner(A); }
  TRef<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return TClientSvcMaj::GetClientBasNiveau(); }
};

// The client without windows with one more interface.
template <class I> using TClientSvcMajNonGraphiqueAvec = TClientSvcMajAvec<TClientSvcMajNonGraphique, I>;

class TClientSvcMajNonGraphiquePrincipal : public TClientSvcMajNonGraphiqueAvec<IClientSvcMajPrincipal> {
  QL_CLASSE(TClientSvcMajNonGraphiquePrincipal, TClientSvcMajNonGraphique)
public:
  using TClientSvcMajAvec::TClientSvcMajAvec;
  bool MettreAJourVersDerniereVersion(bool ASilencieux) override {
    return TClientSvcMajNonGraphique::MettreAJourVersDerniereVersion(ASilencieux);
  }
};

// The console's client without windows (the update launcher's).
class TClientSvcMajNonGraphiqueSecondaire : public TClientSvcMajNonGraphiqueAvec<IClientSvcMajSecondaire> {
  QL_CLASSE(TClientSvcMajNonGraphiqueSecondaire, TClientSvcMajNonGraphique)
public:
  using TClientSvcMajAvec::TClientSvcMajAvec;
  bool MettreAJourVersVersion(const TypeVersion& AVersion, bool ASeulementSiTelechargee, bool ASilencieux) override {
    return TClientSvcMajNonGraphique::MettreAJourVersVersion(AVersion, ASeulementSiTelechargee, ASilencieux);
  }
  bool EstSecondaireActif() override { return false; }
};

} // namespace Quorlin
