#include "serialisation/InfoServiceInvocable.h"

#include "platform/rtl/Flux.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"
#include "serialisation/SerialisateurParametre.h"

#include <algorithm>

namespace Quorlin {

namespace {

// A count read from a stream: each element takes at least one byte, so a
// count beyond what the stream still holds is refused before anything is
// created.
int32_t LireNombre(IFormatter* AFormateur) {
  int32_t n = AFormateur->LireInteger();
  if (n < 0) ErreurLectureDuFlux();
  if (TStream* flux = AFormateur->Flux()) {
    int64_t reste = flux->Size() - flux->Position();
    if (reste >= 0 && n > reste) ErreurLectureDuFlux();
  }
  return n;
}

void EcrireElement(IFormatter* AFormateur, const String& ANom, const String& AValeur) {
  AFormateur->EcrireDebutElement(ANom);
  AFormateur->EcrireString(AValeur);
  AFormateur->EcrireFinElement();
}
void EcrireElement(IFormatter* AFormateur, const String& ANom, int32_t AValeur) {
  AFormateur->EcrireDebutElement(ANom);
  AFormateur->EcrireInteger(AValeur);
  AFormateur->EcrireFinElement();
}
void EcrireElement(IFormatter* AFormateur, const String& ANom, bool AValeur) {
  AFormateur->EcrireDebutElement(ANom);
  AFormateur->EcrireBoolean(AValeur);
  AFormateur->EcrireFinElement();
}

void EcrireModesPourTrace(IFormatter* AFormateur, const String& ANom, TypeModesParametre AModes) {
  AFormateur->EcrireDebutElement(ANom);
  uint8_t octet = OctetModes(AModes);
  for (int bit = 0; bit < 8; ++bit) {
    if (!(octet & (1u << bit))) continue;
    AFormateur->EcrireDebutElement(u"Mode");
    auto mode = static_cast<TypeModeParametre>(bit);
    AFormateur->MethodesParametrees()->Ecrire(mode);
    AFormateur->EcrireFinElement();
  }
  AFormateur->EcrireFinElement();
}

bool TailleDeRegistre(int32_t ATaille) { return ATaille == 1 || ATaille == 2 || ATaille == 4 || ATaille == 8; }

} // namespace

// ---------------------------------------------------------------------------

TypeClasseFormatSerialisation TFSSerialisationGeneriqueV1SousParametre::ClasseFormat() {
  static const TFSSerialisationGeneriqueV1SousParametre instance;
  return &instance;
}

void TFSSerialisationGeneriqueV1SousParametre::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSSerialisationGeneriqueV1SousParametre>(AObjet)) fs->SerialiserV1SousParametre(AFormateur, this);
  else TFSSerialisationGeneriqueV1::Serialiser(AObjet, AFormateur);
}

void TFSSerialisationGeneriqueV1SousParametre::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSSerialisationGeneriqueV1SousParametre>(AObjet)) fs->DeserialiserV1SousParametre(AFormateur, this);
  else TFSSerialisationGeneriqueV1::Deserialiser(AObjet, AFormateur);
}

uint8_t OctetModes(TypeModesParametre AModes) {
  uint8_t r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (AModes.Bit(i)) r |= static_cast<uint8_t>(1u << i);
  return r;
}

TypeModesParametre ModesDeOctet(uint8_t AOctet) {
  TypeModesParametre r;
  for (unsigned i = 0; i < 8; ++i) r.FixerBit(i, (AOctet >> i) & 1);
  return r;
}

// ---------------------------------------------------------------------------

TConteneurParametre::TConteneurParametre(StringView ANom, void* AAdresseValeur)
    : FNom(ANom), FAdresseValeur(AAdresseValeur) {}

void TConteneurParametre::SetNombreSousConteneurs(int32_t ANombre) {
  FSousConteneurs.resize(static_cast<size_t>(std::max(ANombre, 0)), nullptr);
}

TConteneurParametre* TConteneurParametre::SousConteneurs(int32_t AIndice) const {
  return FSousConteneurs.at(static_cast<size_t>(AIndice));
}

void TConteneurParametre::SetSousConteneurs(int32_t AIndice, TConteneurParametre* AConteneur) {
  FSousConteneurs.at(static_cast<size_t>(AIndice)) = AConteneur;
}

TConteneurParametre* TConteneurParametre::ConteneursCouples(int32_t AIndice) const {
  return FConteneursCouples.at(static_cast<size_t>(AIndice));
}

void TConteneurParametre::CouplerAvec(TConteneurParametre* AConteneur) { FConteneursCouples.push_back(AConteneur); }

// ---------------------------------------------------------------------------

TypeListeInfoParametresServiceInvocable::~TypeListeInfoParametresServiceInvocable() { Vider(); }

TInfoParametreServiceInvocable* TypeListeInfoParametresServiceInvocable::operator[](int32_t AIndice) const {
  return FInfoParametres.at(static_cast<size_t>(AIndice));
}

int32_t TypeListeInfoParametresServiceInvocable::CreerInfoParametres(int32_t ANombreParametres) {
  int32_t premier = Nombre();
  for (int32_t i = 0; i < ANombreParametres; ++i)
    FInfoParametres.push_back(Nouveau<TInfoParametreServiceInvocable>());
  return premier;
}

void TypeListeInfoParametresServiceInvocable::Vider() {
  std::vector<TInfoParametreServiceInvocable*> liste;
  liste.swap(FInfoParametres);
  for (auto* p : liste) p->Liberer();
  GGenerationSerialisateursParametres.fetch_add(1, std::memory_order_relaxed);
}

void TypeListeInfoParametresServiceInvocable::Serialiser(IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation AFormat) const {
  AFormateur->EcrireInteger(Nombre());
  for (auto* p : FInfoParametres) AFormat->SerialiserObjet(p, AFormateur);
}

void TypeListeInfoParametresServiceInvocable::Deserialiser(IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat) {
  int32_t n = LireNombre(AFormateur);
  Vider();
  for (int32_t i = 0; i < n; ++i) {
    CreerInfoParametres(1);
    AFormat->DeserialiserObjet(FInfoParametres.back(), AFormateur);
  }
}

void TypeListeInfoParametresServiceInvocable::SerialiserPourTrace(IFormatter* AFormateur,
                                                                  TypeClasseFormatSerialisation AFormat) const {
  for (auto* p : FInfoParametres) {
    AFormateur->EcrireDebutElement(u"Parametre");
    AFormat->SerialiserObjet(p, AFormateur);
    AFormateur->EcrireFinElement();
  }
}

std::vector<int32_t> TypeListeInfoParametresServiceInvocable::GetCheminParametre(StringView AStrChemin) const {
  std::vector<int32_t> chemin;
  const TypeListeInfoParametresServiceInvocable* liste = this;
  StringView reste = AStrChemin;
  while (liste) {
    size_t point = reste.find(u'.');
    if (point != StringView::npos && point + 1 < reste.size() && reste[point + 1] == u'@') point = StringView::npos;
    StringView nom = point == StringView::npos ? reste : reste.substr(0, point);
    int32_t indice = -1;
    for (int32_t i = 0; i < liste->Nombre(); ++i)
      if (SameText(liste->FInfoParametres[static_cast<size_t>(i)]->Nom, nom)) {
        indice = i;
        break;
      }
    chemin.push_back(indice);
    if (indice < 0 || point == StringView::npos) break;
    reste = reste.substr(point + 1);
    ISerialisateurParametre* s = liste->FInfoParametres[static_cast<size_t>(indice)]->Serialisateur();
    auto avecSous = Supports<ISerialisateurAvecSousParametres>(s);
    liste = avecSous ? avecSous->GetSousParametres() : nullptr;
    if (!liste) chemin.push_back(-1);
  }
  return chemin;
}

std::vector<TInfoParametreServiceInvocable*> TypeListeInfoParametresServiceInvocable::GetTabInfoParametresTraverses(
    const std::vector<int32_t>& AChemin) const {
  std::vector<TInfoParametreServiceInvocable*> r;
  const TypeListeInfoParametresServiceInvocable* liste = this;
  for (int32_t indice : AChemin) {
    if (!liste || indice < 0 || indice >= liste->Nombre()) throw ERangeError(Res(RS_IndiceHorsLimites_D), {indice});
    TInfoParametreServiceInvocable* p = (*liste)[indice];
    r.push_back(p);
    auto avecSous = Supports<ISerialisateurAvecSousParametres>(p->Serialisateur());
    liste = avecSous ? avecSous->GetSousParametres() : nullptr;
  }
  return r;
}

// ---------------------------------------------------------------------------

TInfoParametreServiceInvocable::TInfoParametreServiceInvocable() : TImplemente(false) {}

void TInfoParametreServiceInvocable::SetSerialisateur(ISerialisateurParametre* AValeur) {
  if (AValeur && FSerialisateur && !AValeur->EstCompatibleAvec(FSerialisateur.Get()))
    throw Exception(Res(RS_SerialisateursIncompatibles));
  FSerialisateur = AValeur;
  GGenerationSerialisateursParametres.fetch_add(1, std::memory_order_relaxed);
}

TConteneurParametre* TInfoParametreServiceInvocable::CreerConteneur() { return FSerialisateur->CreerConteneur(Nom); }

void TInfoParametreServiceInvocable::CopierValeur(const void* ASource, void* ADestination, bool ALiberer) {
  FSerialisateur->CopierValeur(ASource, ADestination, ALiberer);
}

void TInfoParametreServiceInvocable::ViderValeur(void* AAdresse, bool ALiberer) {
  FSerialisateur->ViderValeur(AAdresse, ALiberer);
}

void TInfoParametreServiceInvocable::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  FSerialisateur->LibererConteneur(AConteneur, ALiberer);
}

void TInfoParametreServiceInvocable::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                         TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  FSerialisateur->SerialiserConteneur(AConteneur, AFormateur, AFormat, ASurPlace);
}

void TInfoParametreServiceInvocable::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  FSerialisateur->DeserialiserConteneur(AConteneur, AFormateur, AFormat, ASurPlace);
}

// A parameter without serialiser takes no room.
int32_t TInfoParametreServiceInvocable::Taille() const { return FSerialisateur ? FSerialisateur->Taille() : 0; }
int32_t TInfoParametreServiceInvocable::Alignement() const { return FSerialisateur ? FSerialisateur->Alignement() : 1; }
bool TInfoParametreServiceInvocable::EstTypeGere() const { return FSerialisateur && FSerialisateur->EstTypeGere(); }
int32_t TInfoParametreServiceInvocable::NombreRegistres() const {
  return FSerialisateur ? FSerialisateur->NombreRegistres() : 1;
}
int32_t TInfoParametreServiceInvocable::TailleDansPile() const { return (Taille() + 7) / 8 * 8; }

bool TInfoParametreServiceInvocable::EstEntreeSortie() const {
  return Modes == TypeModesParametre{TypeModeParametre::mpEntrant, TypeModeParametre::mpSortant};
}

bool TInfoParametreServiceInvocable::EnRegistreSse() const {
  if (Modes.Contient(TypeModeParametre::mpParReference)) return false;
  return FSerialisateur && FSerialisateur->EstFlottant();
}

bool TInfoParametreServiceInvocable::ResultatDansRegistre() const {
  return TailleDeRegistre(Taille()) && !EstTypeGere();
}

void TInfoParametreServiceInvocable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireString(Nom);
  AFormateur->EcrireByte(OctetModes(ModesAPriori));
  AFormateur->EcrireObjet(FSerialisateur.Get(), AFormat);
  AFormateur->EcrireBoolean(NePasLibererLaValeur);
  AFormateur->EcrireBoolean(PlusieursParametres);
}

namespace {
TRef<ISerialisateurParametre> LireSerialisateur(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  DeclarerSerialisateursParametres();
  TRef<IInterface> objet = AFormateur->LireInterface(AFormat);
  if (!objet) return nullptr;
  auto s = Supports<ISerialisateurParametre>(objet);
  if (!s) throw EIntfCastError(Res(RS_InfoService_InterfaceNonSupportee));
  return s;
}
} // namespace

void TInfoParametreServiceInvocable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur->LireString();
  ModesAPriori = ModesDeOctet(AFormateur->LireByte());
  FSerialisateur = LireSerialisateur(AFormateur, AFormat);
  GGenerationSerialisateursParametres.fetch_add(1, std::memory_order_relaxed);
  NePasLibererLaValeur = AFormateur->LireBoolean();
  PlusieursParametres = AFormateur->LireBoolean();
}

void TInfoParametreServiceInvocable::EcrireV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                              int32_t AOffset) {
  AFormateur->EcrireString(Nom);
  AFormateur->EcrireInteger(AOffset);
  AFormateur->EcrireByte(OctetModes(Modes));
  AFormateur->EcrireObjet(FSerialisateur.Get(), AFormat);
  AFormateur->EcrireBoolean(NePasLibererLaValeur);
  AFormateur->EcrireBoolean(PlusieursParametres);
}

void TInfoParametreServiceInvocable::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireV1(AFormateur, AFormat, Offset == 0 ? 0 : Offset - 8);
}

void TInfoParametreServiceInvocable::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur->LireString();
  AFormateur->LireInteger();
  ModesAPriori = ModesDeOctet(AFormateur->LireByte());
  FSerialisateur = LireSerialisateur(AFormateur, AFormat);
  GGenerationSerialisateursParametres.fetch_add(1, std::memory_order_relaxed);
  NePasLibererLaValeur = AFormateur->LireBoolean();
  PlusieursParametres = AFormateur->LireBoolean();
}

void TInfoParametreServiceInvocable::SerialiserV1SousParametre(IFormatter* AFormateur,
                                                               TypeClasseFormatSerialisation AFormat) {
  EcrireV1(AFormateur, AFormat, Offset);
}

void TInfoParametreServiceInvocable::DeserialiserV1SousParametre(IFormatter* AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat) {
  DeserialiserV1(AFormateur, AFormat);
}

void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireElement(AFormateur, u"Classe", String(ClassName()));
  EcrireElement(AFormateur, u"Nom", Nom);
  EcrireElement(AFormateur, u"Offset", Offset);
  EcrireModesPourTrace(AFormateur, u"ModesAPriori", ModesAPriori);
  EcrireModesPourTrace(AFormateur, u"Modes", Modes);
  AFormateur->EcrireDebutElement(u"Serialisateur");
  if (FSerialisateur) AFormat->Serialiser(FSerialisateur.Get(), AFormateur);
  AFormateur->EcrireFinElement();
  EcrireElement(AFormateur, u"NePasLibererLaValeur", NePasLibererLaValeur);
  EcrireElement(AFormateur, u"PlusieursParametres", PlusieursParametres);
}

// ---------------------------------------------------------------------------

TypeInfoCouplageParametresServiceInvocable TypeInfoCouplageParametresServiceInvocable::Create(
    std::vector<int32_t> ACheminParamUtilisateur, std::vector<int32_t> ACheminParamUtilise) {
  return {std::move(ACheminParamUtilisateur), std::move(ACheminParamUtilise)};
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserTout(IFormatter* AFormateur,
                                                                TypeClasseFormatSerialisation) const {
  AFormateur->EcrireTableauEntiers(CheminParamUtilisateur);
  AFormateur->EcrireTableauEntiers(CheminParamUtilise);
}

void TypeInfoCouplageParametresServiceInvocable::DeserialiserTout(IFormatter* AFormateur,
                                                                  TypeClasseFormatSerialisation) {
  CheminParamUtilisateur = AFormateur->LireTableauEntiers();
  CheminParamUtilise = AFormateur->LireTableauEntiers();
}

void TypeInfoCouplageParametresServiceInvocable::SerialiserPourTrace(IFormatter* AFormateur,
                                                                     TypeClasseFormatSerialisation) const {
  AFormateur->EcrireDebutElement(u"CheminParamUtilisateur");
  AFormateur->EcrireTableauEntiers(CheminParamUtilisateur);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"CheminParamUtilise");
  AFormateur->EcrireTableauEntiers(CheminParamUtilise);
  AFormateur->EcrireFinElement();
}

void TypeInfoCouplageParametresServiceInvocable::CouplerConteneurs(const TypeConteneursParametres& AConteneurs) const {
  ConteneurParChemin(AConteneurs, CheminParamUtilisateur)->CouplerAvec(ConteneurParChemin(AConteneurs, CheminParamUtilise));
}

TConteneurParametre* ConteneurParChemin(const TypeConteneursParametres& AConteneurs,
                                        const std::vector<int32_t>& AChemin) {
  if (AChemin.empty() || AChemin[0] < 0 || static_cast<size_t>(AChemin[0]) >= AConteneurs.size())
    throw ERangeError(Res(RS_IndiceHorsLimites_D), {AChemin.empty() ? -1 : AChemin[0]});
  TConteneurParametre* c = AConteneurs[static_cast<size_t>(AChemin[0])];
  for (size_t i = 1; i < AChemin.size(); ++i) {
    if (AChemin[i] < 0 || AChemin[i] >= c->NombreSousConteneurs())
      throw ERangeError(Res(RS_IndiceHorsLimites_D), {AChemin[i]});
    c = c->SousConteneurs(AChemin[i]);
  }
  return c;
}

// ---------------------------------------------------------------------------

TInfoMethodeServiceInvocable::TInfoMethodeServiceInvocable() : TImplemente(false) {}

bool TInfoMethodeServiceInvocable::ResultatDansRegistre() const {
  return AvecValeurRetour && NombreParametres() > 0 && InfoParametre(0)->ResultatDansRegistre();
}

void TInfoMethodeServiceInvocable::CalculerDisposition() {
  using M = TypeModeParametre;
  for (auto* p : Parametres.FInfoParametres) {
    uint8_t a = OctetModes(p->ModesAPriori);
    int32_t t = p->Taille();
    bool registre = TailleDeRegistre(t);
    bool registre32 = t == 1 || t == 2 || t == 3 || t == 4;
    if (a == 1 && t < 8 && !registre) a = 5;
    else if (a == 9 && t < 8 && !registre32) a = 5;
    else if (a == 5 && registre) a = 1;
    else if (a == 13 && registre32) a = 1;
    p->Modes = ModesDeOctet(static_cast<uint8_t>(a & ~8));
  }
  OffsetInterface = 24;
  TaillePile = 8;
  auto avancer = [this](TInfoParametreServiceInvocable* p) {
    p->Offset = TaillePile + 24;
    TaillePile += p->Modes.Contient(M::mpParReference) ? 8 : p->TailleDansPile();
  };
  int32_t premier = 0;
  if (AvecValeurRetour && NombreParametres() > 0) {
    TInfoParametreServiceInvocable* r = InfoParametre(0);
    if (r->ResultatDansRegistre()) {
      r->Offset = 0;
      if (r->Modes == TypeModesParametre{M::mpSortant, M::mpParReference}) r->Modes = TypeModesParametre{M::mpSortant};
    } else {
      avancer(r);
    }
    premier = 1;
  }
  for (int32_t i = premier; i < NombreParametres(); ++i) avancer(InfoParametre(i));
  TaillePile = TaillePile < 32 ? 32 : (TaillePile + 15) / 16 * 16;
  MasqueSse = 0;
  unsigned bit = 2;
  for (int32_t i = ResultatDansRegistre() ? 1 : 0; i < NombreParametres() && bit <= 8; ++i) {
    TInfoParametreServiceInvocable* p = InfoParametre(i);
    if (p->EnRegistreSse()) MasqueSse = static_cast<uint8_t>(MasqueSse | bit);
    bit <<= p->NombreRegistres();
  }
}

TInfoParametreServiceInvocable* TInfoMethodeServiceInvocable::GetInfoParametreParChemin(StringView AChemin) const {
  std::vector<int32_t> chemin = Parametres.GetCheminParametre(AChemin);
  if (std::find(chemin.begin(), chemin.end(), -1) != chemin.end())
    throw ERangeError(Res(RS_CheminParametreInconnu_S), {String(AChemin)});
  return Parametres.GetTabInfoParametresTraverses(chemin).back();
}

void TInfoMethodeServiceInvocable::DefinirSerialisateurParametre(StringView AChemin,
                                                                 ISerialisateurParametre* ASerialisateur) {
  GetInfoParametreParChemin(AChemin)->SetSerialisateur(ASerialisateur);
}

void TInfoMethodeServiceInvocable::AjouterCouplage(StringView ACheminParamUtilisateur, StringView ACheminParamUtilise) {
  // Both must name existing parameters: a coupling to nothing would fail at
  // every call instead.
  GetInfoParametreParChemin(ACheminParamUtilisateur);
  GetInfoParametreParChemin(ACheminParamUtilise);
  InfoCouplages.push_back(TypeInfoCouplageParametresServiceInvocable::Create(
      Parametres.GetCheminParametre(ACheminParamUtilisateur), Parametres.GetCheminParametre(ACheminParamUtilise)));
}

void* TInfoMethodeServiceInvocable::AdresseParametre(const TypeEnregistrementAppel& AAppel, int32_t AIndice) const {
  int32_t position = AvecValeurRetour ? AIndice : AIndice + 1;
  if (AIndice < 0 || AIndice >= NombreParametres() || position >= AAppel.NombreAdresses)
    throw ERangeError(Res(RS_IndiceHorsLimites_D), {AIndice});
  return AAppel.Adresses[position];
}

TypeConteneursParametres TInfoMethodeServiceInvocable::CreerConteneurs() const {
  TypeConteneursParametres conteneurs;
  conteneurs.reserve(Parametres.FInfoParametres.size());
  try {
    for (auto* p : Parametres.FInfoParametres) conteneurs.push_back(p->CreerConteneur());
    for (const auto& c : InfoCouplages) c.CouplerConteneurs(conteneurs);
  } catch (...) {
    LibererConteneurs(conteneurs, false);
    throw;
  }
  return conteneurs;
}

void TInfoMethodeServiceInvocable::LibererConteneurs(TypeConteneursParametres& AConteneurs, bool ALiberer) const {
  for (size_t i = AConteneurs.size(); i-- > 0;) {
    if (!AConteneurs[i]) continue;
    bool liberer = ALiberer && !Parametres[static_cast<int32_t>(i)]->NePasLibererLaValeur;
    Parametres[static_cast<int32_t>(i)]->LibererConteneur(AConteneurs[i], liberer);
    AConteneurs[i] = nullptr;
  }
  AConteneurs.clear();
}

void TInfoMethodeServiceInvocable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireString(Nom);
  AFormateur->EcrireBoolean(AvecValeurRetour);
  AFormateur->EcrireInteger(AutorisationsSpeciales);
  Parametres.Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(static_cast<int32_t>(InfoCouplages.size()));
  for (const auto& c : InfoCouplages) c.SerialiserTout(AFormateur, AFormat);
}

void TInfoMethodeServiceInvocable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur->LireString();
  AvecValeurRetour = AFormateur->LireBoolean();
  AutorisationsSpeciales = AFormateur->LireInteger();
  Parametres.Deserialiser(AFormateur, AFormat);
  CalculerDisposition();
  int32_t n = LireNombre(AFormateur);
  InfoCouplages.clear();
  for (int32_t i = 0; i < n; ++i) {
    TypeInfoCouplageParametresServiceInvocable c;
    c.DeserialiserTout(AFormateur, AFormat);
    InfoCouplages.push_back(std::move(c));
  }
}

void TInfoMethodeServiceInvocable::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireString(Nom);
  AFormateur->EcrireInteger(TaillePile);
  AFormateur->EcrireBoolean(ResultatDansRegistre());
  AFormateur->EcrireInteger(AutorisationsSpeciales);
  AFormateur->EcrireInteger(OffsetInterface == 0 ? 0 : OffsetInterface - 8);
  Parametres.Serialiser(AFormateur, AFormat);
}

void TInfoMethodeServiceInvocable::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Nom = AFormateur->LireString();
  AFormateur->LireInteger();
  AFormateur->LireBoolean();
  AutorisationsSpeciales = AFormateur->LireInteger();
  AFormateur->LireInteger();
  Parametres.Deserialiser(AFormateur, AFormat);
  AvecValeurRetour = NombreParametres() > 0 && InfoParametre(0)->Nom == u"Result";
  InfoCouplages.clear();
  CalculerDisposition();
}

void TInfoMethodeServiceInvocable::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EcrireElement(AFormateur, u"Classe", String(ClassName()));
  EcrireElement(AFormateur, u"Nom", Nom);
  EcrireElement(AFormateur, u"AvecValeurRetour", AvecValeurRetour);
  EcrireElement(AFormateur, u"TaillePile", TaillePile);
  EcrireElement(AFormateur, u"AutorisationsSpeciales", AutorisationsSpeciales);
  EcrireElement(AFormateur, u"OffsetInterface", OffsetInterface);
  AFormateur->EcrireDebutElement(u"MasqueSse");
  AFormateur->EcrireByte(MasqueSse);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"Parametres");
  Parametres.SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"InfoCouplages");
  for (const auto& c : InfoCouplages) {
    AFormateur->EcrireDebutElement(u"InfoCouplage");
    c.SerialiserPourTrace(AFormateur, AFormat);
    AFormateur->EcrireFinElement();
  }
  AFormateur->EcrireFinElement();
}

// ---------------------------------------------------------------------------

TInfoServiceInvocable::TInfoServiceInvocable(int32_t AAutorisationsSpeciales)
    : TImplemente(true), AutorisationsSpeciales(AAutorisationsSpeciales) {}

TInfoServiceInvocable::~TInfoServiceInvocable() { SetNombreMethodes(0); }

void TInfoServiceInvocable::SetNombreMethodes(int32_t ANombre) {
  size_t n = static_cast<size_t>(std::max(ANombre, 0));
  while (Methodes.size() > n) {
    TInfoMethodeServiceInvocable* m = Methodes.back();
    Methodes.pop_back();
    m->Liberer();
  }
  while (Methodes.size() < n) Methodes.push_back(Nouveau<TInfoMethodeServiceInvocable>());
}

TInfoMethodeServiceInvocable* TInfoServiceInvocable::GetMethode(int32_t AIndice) {
  if (AIndice < 0 || static_cast<size_t>(AIndice) >= Methodes.size()) return nullptr;
  return Methodes[static_cast<size_t>(AIndice)];
}

TInfoMethodeServiceInvocable* TInfoServiceInvocable::GetMethodeParNom(StringView ANom) {
  for (auto* m : Methodes)
    if (SameText(m->Nom, ANom)) return m;
  return nullptr;
}

bool TInfoServiceInvocable::EstSansSortie(bool ACompterEntreesSorties) {
  for (auto* m : Methodes)
    for (auto* p : m->Parametres.FInfoParametres)
      if (p->Modes.Contient(TypeModeParametre::mpSortant) &&
          (ACompterEntreesSorties || !p->Modes.Contient(TypeModeParametre::mpEntrant)))
        return false;
  return true;
}

void TInfoServiceInvocable::AdopterTypesDe(IInfoServiceInvocable* ALocale) {
  auto differente = [this] { return Exception(Res(RS_DescriptionsDifferentes_S), {NomService}); };
  if (!ALocale || ALocale->GetGuidService() != GuidService || ALocale->GetNombreMethodes() != GetNombreMethodes())
    throw differente();
  // Check everything before binding anything.
  for (int32_t i = 3; i < GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* recue = Methodes[static_cast<size_t>(i)];
    TInfoMethodeServiceInvocable* locale = ALocale->GetMethode(i);
    if (!SameText(recue->Nom, locale->Nom) || recue->NombreParametres() != locale->NombreParametres() ||
        recue->AvecValeurRetour != locale->AvecValeurRetour)
      throw differente();
    for (int32_t k = 0; k < recue->NombreParametres(); ++k) {
      if (!(recue->InfoParametre(k)->Modes == locale->InfoParametre(k)->Modes)) throw differente();
      ISerialisateurParametre* r = recue->InfoParametre(k)->Serialisateur();
      ISerialisateurParametre* l = locale->InfoParametre(k)->Serialisateur();
      if (!r || !l || !r->EstCompatibleAvec(l)) throw differente();
    }
  }
  for (int32_t i = 3; i < GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* recue = Methodes[static_cast<size_t>(i)];
    TInfoMethodeServiceInvocable* locale = ALocale->GetMethode(i);
    for (int32_t k = 0; k < recue->NombreParametres(); ++k)
      recue->InfoParametre(k)->Serialisateur()->AdopterTypesDe(locale->InfoParametre(k)->Serialisateur());
  }
}

void TInfoServiceInvocable::EcrireMethodes(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireInteger(GetNombreMethodes());
  for (auto* m : Methodes) AFormat->SerialiserObjet(m, AFormateur);
}

void TInfoServiceInvocable::LireMethodes(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  SetNombreMethodes(LireNombre(AFormateur));
  for (auto* m : Methodes) AFormat->DeserialiserObjet(m, AFormateur);
}

void TInfoServiceInvocable::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireGUID(GuidService);
  AFormateur->EcrireString(NomService);
  AFormateur->EcrireInteger(AutorisationsSpeciales);
  EcrireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  GuidService = AFormateur->LireGUID();
  NomService = AFormateur->LireString();
  AutorisationsSpeciales = AFormateur->LireInteger();
  LireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireGUID(GuidService);
  AFormateur->EcrireString(NomService);
  EcrireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  GuidService = AFormateur->LireGUID();
  NomService = AFormateur->LireString();
  AutorisationsSpeciales = 256;
  LireMethodes(AFormateur, AFormat);
}

void TInfoServiceInvocable::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireDebutElement(u"GuidService");
  AFormateur->EcrireGUID(GuidService);
  AFormateur->EcrireFinElement();
  EcrireElement(AFormateur, u"NomService", NomService);
  EcrireElement(AFormateur, u"AutorisationsSpeciales", AutorisationsSpeciales);
  AFormateur->EcrireDebutElement(u"Methodes");
  for (auto* m : Methodes) {
    AFormateur->EcrireDebutElement(u"Methode");
    AFormat->SerialiserObjet(m, AFormateur);
    AFormateur->EcrireFinElement();
  }
  AFormateur->EcrireFinElement();
}

} // namespace Quorlin
