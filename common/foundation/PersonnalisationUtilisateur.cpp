#include "common/foundation/PersonnalisationUtilisateur.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

QL_RESSOURCE(PersonnalisationUtilisateur, RS_DeclarationPrecoce, u"Déclaration précoce obligatoire")
QL_RESSOURCE(PersonnalisationUtilisateur, RS_ObjetIntrouvable_SS, u"Objet de classe %s et de nom %s introuvable")

namespace detail_personnalisation_utilisateur {

// The personalisations of one class, freed with the collection.
class TListePU : public TObjet {
  QL_CLASSE(TListePU, TObjet)
public:
  ~TListePU() override {
    for (TPersonnalisationUtilisateur* pu : Elements) LibererObjet(pu);
  }
  std::vector<TPersonnalisationUtilisateur*> Elements;
};

} // namespace detail_personnalisation_utilisateur

using detail_personnalisation_utilisateur::TListePU;

TPersonnalisationUtilisateur::TPersonnalisationUtilisateur(TypeNaturePersistance ANature, int16_t AValeur1,
                                                           int16_t AValeur2, const String& ANom)
    // Owned by its collection, not by the references taken on it.
    : TImplemente(false), FValeur1(AValeur1), FValeur2(AValeur2), FNom(ANom), FNaturePersistance(ANature) {}

void TPersonnalisationUtilisateur::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  // Known only now: the constructor sees the base class.
  if (FNom.empty()) FNom = String(ClassName());
}

TPersonnalisationsUtilisateur_::TPersonnalisationsUtilisateur_() : TDictionnaireObjetParClasse(true) {}

void TPersonnalisationsUtilisateur_::AfterConstruction() {
  TDictionnaireObjetParClasse::AfterConstruction();
  DeclarerPersonnalisations();
}

TPersonnalisationsUtilisateur_::~TPersonnalisationsUtilisateur_() { Vider(); }

void TPersonnalisationsUtilisateur_::DeclarerPUMultiple(const TClasse& AClassType,
                                                        const std::vector<String>& AMasques,
                                                        IInstanciateurPU* AInstanciateur) {
  if (!EstEnregistreObjet(AClassType)) EnregistrerObjet(AClassType, Nouveau<TListePU>(), true);
  FListePUM.push_back(TypeInfosPUMultiple{&AClassType, AMasques, TRef<IInstanciateurPU>(AInstanciateur)});
}

void TPersonnalisationsUtilisateur_::AjouterPUMultiple(TPersonnalisationUtilisateur* AObjet) {
  if (!AObjet) throw EArgumentException(u"AObjet");
  TObjet* liste = nullptr;
  if (!TryGet_(AObjet->ClasseDe(), liste)) {
    LibererObjet(AObjet);
    throw Exception(Res(RS_DeclarationPrecoce));
  }
  static_cast<TListePU*>(liste)->Elements.push_back(AObjet);
}

TPersonnalisationUtilisateur* TPersonnalisationsUtilisateur_::GetPUMultiple(const TClasse& AClassType,
                                                                          const std::vector<String>& ANom,
                                                                          bool ATolererAbsence, bool ACreer) {
  String nom;
  for (size_t i = 0; i < ANom.size(); ++i) nom += (i ? u"/" : u"") + ANom[i];
  TObjet* liste = nullptr;
  if (!TryGet_(AClassType, liste)) return nullptr;
  for (TPersonnalisationUtilisateur* pu : static_cast<TListePU*>(liste)->Elements)
    if (pu->GetNom() == nom) return pu;
  if (ACreer) {
    TRef<IInstanciateurPU> instanciateur = GetInstanciateurPU(AClassType);
    TPersonnalisationUtilisateur* pu = instanciateur ? instanciateur->CreerPU(nom) : nullptr;
    if (!pu) throw Exception(Res(RS_ObjetIntrouvable_SS), {String(AClassType.ClassName()), nom});
    pu->ReinitialiserPU();
    AjouterPUMultiple(pu);
    return pu;
  }
  if (ATolererAbsence) return nullptr;
  throw Exception(Res(RS_ObjetIntrouvable_SS), {String(AClassType.ClassName()), nom});
}

std::vector<TPersonnalisationUtilisateur*> TPersonnalisationsUtilisateur_::GetTableauDeClassType(
    const TClasse& AClassType) const {
  TObjet* liste = nullptr;
  if (!TryGet_(AClassType, liste)) return {};
  return static_cast<TListePU*>(liste)->Elements;
}

TRef<IInstanciateurPU> TPersonnalisationsUtilisateur_::GetInstanciateurPU(const TClasse& AClassType) const {
  for (auto it = FListePUM.rbegin(); it != FListePUM.rend(); ++it)
    if (it->ClassType == &AClassType) return it->Instanciateur;
  return TRef<IInstanciateurPU>();
}

std::vector<TPersonnalisationUtilisateur*> TPersonnalisationsUtilisateur_::ListePUM() const {
  std::vector<TPersonnalisationUtilisateur*> tout;
  std::vector<const TClasse*> vues;
  for (const TypeInfosPUMultiple& infos : FListePUM) {
    if (std::find(vues.begin(), vues.end(), infos.ClassType) != vues.end()) continue;
    vues.push_back(infos.ClassType);
    const auto liste = GetTableauDeClassType(*infos.ClassType);
    tout.insert(tout.end(), liste.begin(), liste.end());
  }
  return tout;
}

} // namespace Quorlin
