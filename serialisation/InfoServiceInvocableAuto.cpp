#include "serialisation/InfoServiceInvocableAuto.h"

#include <memory>

namespace Quorlin {

namespace Detail {

void CompleterInfoInterface(TInfoType& AInfo, const TGUID& AGuid, const char16_t* ANom) {
  AInfo.Genre = TypeGenreType::tkInterface;
  AInfo.Guid = AGuid;
  AInfo.Nom = ANom;
  CompleterTaillesReference(AInfo);
}

void CompleterInfoObjet(TInfoType& AInfo, const TClasse& AClasse) {
  AInfo.Genre = TypeGenreType::tkClass;
  AInfo.Classe = &AClasse;
  AInfo.Nom = String(AClasse.ClassName());
  CompleterTaillesReference(AInfo);
}

} // namespace Detail

namespace {

int32_t ArrondirTaille(int32_t ATaille, int32_t AAlignement) {
  return AAlignement > 1 ? (ATaille + AAlignement - 1) / AAlignement * AAlignement : ATaille;
}

bool EstInterdit(const TInfoType& AType, const std::vector<const TInfoType*>& AInterdits) {
  for (const TInfoType* t : AInterdits)
    if (t == &AType || (t && t->Genre == AType.Genre && !AType.Nom.empty() && t->Nom == AType.Nom)) return true;
  return false;
}

// Offset of a field in the C++ record, to recognise overlapping fields.
ptrdiff_t OffsetCpp(const TInfoType& ARecord, const TChampType& AChamp) {
  std::unique_ptr<std::byte[]> tampon(new std::byte[ARecord.Taille ? ARecord.Taille : 1]);
  return static_cast<std::byte*>(AChamp.Adresse(tampon.get())) - tampon.get();
}

TRef<ISerialisateurParametre> Raw(int32_t ATaille, int32_t AAlignement, const TInfoType& AType) {
  return TRef<ISerialisateurParametre>(Nouveau<TSerialisateurParametreRaw>(ATaille, AAlignement, &AType));
}

TRef<ISerialisateurParametre> SerialisateurEnregistrement(const TInfoType& AType,
                                                          const std::vector<const TInfoType*>& AInterdits) {
  TypeInfoEnregistrement info = LireInfoEnregistrement(AType);
  std::vector<TRef<ISerialisateurParametre>> champs;
  for (const auto& c : info.InfoChamps) champs.push_back(CreerSerialisateurParametre(*c.PtrInfoChamp, AInterdits));
  if (AType.Champs.size() >= 2 && OffsetCpp(AType, AType.Champs.back()) == 0) {
    int32_t alignement = 1;
    for (const auto& s : champs)
      if (s) alignement = std::max(alignement, s->Alignement());
    return Raw(info.TailleTotale, alignement, AType);
  }
  auto* record = Nouveau<TSerialisateurParametreRecord>(false, &AType);
  TRef<ISerialisateurParametre> r(record);
  for (size_t i = 0; i < champs.size(); ++i) {
    TInfoParametreServiceInvocable* p = record->InfoChamp(record->AjouterChamps(1));
    p->Nom = info.InfoChamps[i].Nom;
    p->SetSerialisateur(champs[i].Get());
  }
  record->CalculerDisposition();
  if (record->Taille() != info.TailleTotale) {
    record->Compacte = true;
    record->CalculerDisposition();
    if (record->Taille() != info.TailleTotale)
      throw Exception(u"La taille du type enregisrement " + AType.Nom + u" n'a pas la valeur attendue.");
  }
  for (size_t i = 0; i < champs.size(); ++i)
    if (record->InfoChamp(static_cast<int32_t>(i))->Offset != info.InfoChamps[i].Offset)
      throw Exception(u"Le décalage du champ " + AType.Nom + u"." + info.InfoChamps[i].Nom +
                      u" n'a pas la valeur attendue.");
  return r;
}

} // namespace

TypeInfoEnregistrement LireInfoEnregistrement(const TInfoType& AType) {
  TypeInfoEnregistrement r;
  r.TailleTotale = static_cast<int32_t>(AType.TailleReference);
  int32_t taille = 0;
  for (const auto& c : AType.Champs) {
    int32_t a = static_cast<int32_t>(std::clamp<size_t>(c.Type->AlignementReference, 1, 8));
    int32_t offset = ArrondirTaille(taille, a);
    r.InfoChamps.push_back(TypeInfoChampEnregistement{c.Type, offset, c.Nom});
    taille = offset + static_cast<int32_t>(c.Type->TailleReference);
  }
  return r;
}

TRef<ISerialisateurParametre> CreerSerialisateurParametre(const TInfoType& AType,
                                                          const std::vector<const TInfoType*>& AInterdits) {
  if (EstInterdit(AType, AInterdits)) throw Exception(u"Type interdit dans une structure de ce genre");
  using G = TypeGenreType;
  switch (AType.Genre) {
    case G::tkInteger:
    case G::tkChar:
    case G::tkEnumeration:
    case G::tkWChar: {
      int32_t t = AType.Ordinal == TypeOrdinal::otSByte || AType.Ordinal == TypeOrdinal::otUByte   ? 1
                  : AType.Ordinal == TypeOrdinal::otSWord || AType.Ordinal == TypeOrdinal::otUWord ? 2
                                                                                                   : 4;
      return Raw(t, t, AType);
    }
    case G::tkFloat:
      if (AType.Reel == TypeReel::ftSingle)
        return TRef<ISerialisateurParametre>(Nouveau<TSerialisateurParametreFlottant>(4, 4, &AType));
      if (AType.Reel == TypeReel::ftDouble)
        return TRef<ISerialisateurParametre>(Nouveau<TSerialisateurParametreFlottant>(8, 8, &AType));
      return Raw(8, 8, AType);
    case G::tkSet:
      return Raw(TailleEnsembleRtti(AType, false), 1, AType);
    case G::tkClass: {
      auto* s = Nouveau<TSerialisateurParametreObject>();
      TRef<ISerialisateurParametre> r(s);
      return r;
    }
    case G::tkArray: {
      if (!AType.Element) return Raw(static_cast<int32_t>(AType.TailleReference), static_cast<int32_t>(AType.TailleReference), AType);
      auto* s = Nouveau<TSerialisateurParametreTableauTailleFixe>(static_cast<int32_t>(AType.NombreElements), &AType);
      TRef<ISerialisateurParametre> r(s);
      s->DefinirSerialisateurElements(CreerSerialisateurParametre(*AType.Element, AInterdits).Get());
      if (s->Taille() != static_cast<int32_t>(AType.TailleReference))
        throw Exception(u"Erreur dans le calcul de la taille d'un tableau de taille fixe");
      return r;
    }
    case G::tkRecord:
    case G::tkMRecord:
      if (&AType == &InfoType<TGUID>()) return Raw(16, 4, AType);
      return SerialisateurEnregistrement(AType, AInterdits);
    case G::tkInterface: {
      auto* s = Nouveau<TSerialisateurParametreInterface>(AType.Guid);
      return TRef<ISerialisateurParametre>(s);
    }
    case G::tkInt64:
      return Raw(8, 8, AType);
    case G::tkDynArray: {
      auto* s = Nouveau<TSerialisateurParametreTableauDynamique>(&AType);
      TRef<ISerialisateurParametre> r(s);
      if (AType.Element) s->DefinirSerialisateurElements(CreerSerialisateurParametre(*AType.Element, AInterdits).Get());
      return r;
    }
    case G::tkUString:
      return TRef<ISerialisateurParametre>(Nouveau<TSerialisateurParametreString>());
    default:
      return nullptr;
  }
}

TRef<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const TInfoType& AElement) {
  auto* s = Nouveau<TSerialisateurParametreTableauOuvert>();
  TRef<ISerialisateurParametre> r(s);
  s->DefinirSerialisateurElements(CreerSerialisateurParametre(AElement).Get());
  return r;
}

TypeModesParametre ModesAPrioriDe(TypePassageParametre APassage, const TInfoType& AType, bool ATableauOuvert) {
  using M = TypeModeParametre;
  using P = TypePassageParametre;
  TypeModesParametre r;
  switch (APassage) {
    case P::ppValeur: r = {M::mpEntrant}; break;
    case P::ppAdresse: r = {M::mpEntrant, M::mpSortant}; break;
    case P::ppVar: r = {M::mpEntrant, M::mpSortant, M::mpParReference}; break;
    case P::ppConst:
      r = ATableauOuvert || AType.Genre == TypeGenreType::tkFloat ? TypeModesParametre{M::mpEntrant}
                                                                  : TypeModesParametre{M::mpEntrant, M::mpParReference};
      break;
    case P::ppSortie: r = {M::mpSortant, M::mpParReference}; break;
  }
  if (AType.Genre == TypeGenreType::tkSet && !ATableauOuvert) r.Inclure(M::mpRegles32En64);
  return r;
}

void InitialiserParametre(TInfoParametreServiceInvocable* AParametre, const TDeclarationParametre& ADeclaration) {
  AParametre->Nom = ADeclaration.Nom;
  TRef<ISerialisateurParametre> s = ADeclaration.TableauOuvert ? CreerSerialisateurTableauOuvert(*ADeclaration.Type)
                                                               : CreerSerialisateurParametre(*ADeclaration.Type);
  AParametre->SetSerialisateur(s.Get());
  AParametre->ModesAPriori = ModesAPrioriDe(ADeclaration.Passage, *ADeclaration.Type, ADeclaration.TableauOuvert);
}

TInfoServiceInvocableAuto::TInfoServiceInvocableAuto(const TDeclarationServiceInvocable& ADeclaration,
                                                     int32_t AAutorisationsSpeciales)
    : TInfoServiceInvocable(AAutorisationsSpeciales) {
  GuidService = ADeclaration.Guid;
  NomService = ADeclaration.Nom;
  SetNombreMethodes(3 + static_cast<int32_t>(ADeclaration.Methodes.size()));
  Methodes[0]->Nom = u"QueryInterface";
  Methodes[1]->Nom = u"_AddRef";
  Methodes[2]->Nom = u"_Release";
  // Laid out like any method, so that a description reads back identical.
  for (int32_t i = 0; i < 3; ++i) Methodes[static_cast<size_t>(i)]->CalculerDisposition();
  for (size_t i = 0; i < ADeclaration.Methodes.size(); ++i) {
    const TDeclarationMethode& d = ADeclaration.Methodes[i];
    TInfoMethodeServiceInvocable* m = Methodes[3 + i];
    m->Nom = d.Nom;
    m->AvecValeurRetour = d.AvecResultat;
    int32_t k = m->AjouterParametres(static_cast<int32_t>(d.Parametres.size()) + (d.AvecResultat ? 1 : 0));
    if (d.AvecResultat) InitialiserParametre(m->InfoParametre(k++), d.Resultat);
    for (const auto& p : d.Parametres) InitialiserParametre(m->InfoParametre(k++), p);
    m->CalculerDisposition();
  }
}

} // namespace Quorlin
