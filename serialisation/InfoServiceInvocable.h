// Generic description of a remotely callable service: the service, each of
// its methods (index = slot in the interface, the three of IInterface first)
// and each parameter, with its modes and its serialiser.  Descriptions are
// serialisable in every format: that is how a proxy carries its service's
// description to the peer.
//
// The frame layout a method computes (offsets, stack size, SSE mask) is the
// layout of the original x64 call frames, computed on the reference sizes of
// the serialisers.  It is data: it travels in the version-1 forms and is
// compared, but calls do not use it; a call passes a TypeEnregistrementAppel
// (the addresses of its values) instead of a frame.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "serialisation/FormatSerialisation.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(InfoServiceInvocable, RS_SerialisateursIncompatibles,
             u"Les types sérialisateurs de paramètres sont incompatibles.")
QL_RESSOURCE(InfoServiceInvocable, RS_CheminParametreInconnu_S, u"Paramètre introuvable : %s")
QL_RESSOURCE(InfoServiceInvocable, RS_IndiceHorsLimites_D, u"Indice hors limites : %d")
QL_RESSOURCE(InfoServiceInvocable, RS_InfoService_InterfaceNonSupportee, u"Interface not supported")
QL_RESSOURCE(InfoServiceInvocable, RS_DescriptionsDifferentes_S,
             u"La description reçue du service %s ne correspond pas à celle déclarée ici.")

// Moves on whenever a parameter description is given a serialiser or a list
// of descriptions is emptied: what was worked out from the serialisers of
// descriptions (a record's plain layout) still holds while it stays.
inline std::atomic<uint64_t> GGenerationSerialisateursParametres{0};
inline uint64_t GenerationSerialisateursParametres() {
  return GGenerationSerialisateursParametres.load(std::memory_order_relaxed);
}

struct IFormatter;
struct IInfoServiceInvocable;
class TInfoParametreServiceInvocable;
class TInfoMethodeServiceInvocable;

// Generic version 1 for the sub-parameters of records and arrays: falls back
// to the generic version 1.
class TFSSerialisationGeneriqueV1SousParametre : public TFSSerialisationGeneriqueV1 {
  QL_CLASSE(TFSSerialisationGeneriqueV1SousParametre, TFSSerialisationGeneriqueV1)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSSerialisationGeneriqueV1SousParametre() = default;
};

QL_ENUMERATION(TypeModeParametre, mpEntrant, mpSortant, mpParReference, mpRegles32En64)
using TypeModesParametre = TEnsemble<TypeModeParametre>;
// One byte on the wire, bit n for the mode of ordinal n.
uint8_t OctetModes(TypeModesParametre AModes);
TypeModesParametre ModesDeOctet(uint8_t AOctet);

// The values of one call, for the concentrator, the proxies and the
// dispatchers: the address of the result (nil for a procedure) followed by
// the address of each argument in declaration order.  Each address points
// at a value of the parameter serialiser's value type (TypeValeur).
struct TypeEnregistrementAppel {
  void* const* Adresses = nullptr;
  int32_t NombreAdresses = 0;

  void* Resultat() const { return NombreAdresses > 0 ? Adresses[0] : nullptr; }
  void* Argument(int32_t AIndice) const { return Adresses[AIndice + 1]; }
};

// Holds one parameter value during one call.  The serialiser that makes a
// container also makes and frees its sub-containers; coupled containers are
// not owned.  The name is not copied: it is the parameter description's (or
// another text that outlives the container, such as a literal).
class TConteneurParametre : public TObjet {
  QL_CLASSE(TConteneurParametre, TObjet)
public:
  TConteneurParametre(StringView ANom, void* AAdresseValeur);
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;

  StringView Nom() const { return FNom; }
  void* AdresseValeur() const { return FAdresseValeur; }
  int32_t NombreSousConteneurs() const { return static_cast<int32_t>(FSousConteneurs.size()); }
  void SetNombreSousConteneurs(int32_t ANombre);
  TConteneurParametre* SousConteneurs(int32_t AIndice) const;
  void SetSousConteneurs(int32_t AIndice, TConteneurParametre* AConteneur);
  int32_t NombreConteneursCouples() const { return static_cast<int32_t>(FConteneursCouples.size()); }
  TConteneurParametre* ConteneursCouples(int32_t AIndice) const;
  void CouplerAvec(TConteneurParametre* AConteneur);

protected:
  StringView FNom;
  void* FAdresseValeur;
  std::vector<TConteneurParametre*> FSousConteneurs;
  std::vector<TConteneurParametre*> FConteneursCouples;
};

using TypeConteneursParametres = std::vector<TConteneurParametre*>;

// Moves the values of one type between memory, containers and formatters.
// Taille and Alignement are the sizes of the original layout (what the frame
// layout and the peers see); memory operations work on C++ values of the
// type TypeValeur describes.
struct ISerialisateurParametre : IInterface {
  QL_INTERFACE(ISerialisateurParametre, IInterface, "{BAC53061-D6D5-4963-857D-48129418906F}")
  // A new container for one value, with its sub-containers.  ANom must
  // outlive the container (it is referred to, not copied).
  virtual TConteneurParametre* CreerConteneur(StringView ANom) = 0;
  // Empties the value (freeing owned objects when ALiberer) and frees the
  // container and its sub-containers.
  virtual void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) = 0;
  // Counted values (strings, interfaces, arrays) are always copied and
  // released as C++ values; the flags decide for owned objects only.
  virtual void CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) = 0;
  virtual void ViderValeur(void* AAdresse, bool ALiberer) = 0;
  virtual void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                   TypeClasseFormatSerialisation AFormat, bool ASurPlace) = 0;
  // ASurPlace: the container already holds the value (an in/out parameter);
  // objects are read into it instead of being created.
  virtual void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                     TypeClasseFormatSerialisation AFormat, bool ASurPlace) = 0;
  virtual int32_t Taille() = 0;
  virtual int32_t Alignement() = 0;
  virtual bool EstTypeGere() = 0;
  virtual bool EstFlottant() = 0;
  virtual int32_t NombreRegistres() = 0;
  // Kept empty in every serialiser: the slot exists in the peers' table.
  virtual void Reserve() = 0;
  virtual bool EstCompatibleAvec(ISerialisateurParametre* AAutre) = 0;
  // The C++ type of the values at the addresses this serialiser is given;
  // nil for a compound serialiser read from a peer and not bound yet.
  virtual const TInfoType* TypeValeur() = 0;
  // Binds a serialiser read from a peer (and its sub-parameters) to the C++
  // types of a compatible serialiser built here.
  virtual void AdopterTypesDe(ISerialisateurParametre* AModele) = 0;
};

// A list of parameter descriptions that it creates and frees.
class TypeListeInfoParametresServiceInvocable {
public:
  TypeListeInfoParametresServiceInvocable() = default;
  ~TypeListeInfoParametresServiceInvocable();
  TypeListeInfoParametresServiceInvocable(const TypeListeInfoParametresServiceInvocable&) = delete;
  TypeListeInfoParametresServiceInvocable& operator=(const TypeListeInfoParametresServiceInvocable&) = delete;

  int32_t Nombre() const { return static_cast<int32_t>(FInfoParametres.size()); }
  TInfoParametreServiceInvocable* operator[](int32_t AIndice) const;
  // Appends that many new descriptions; the index of the first.
  int32_t CreerInfoParametres(int32_t ANombreParametres);
  void Vider();
  // Count, then each description through AFormat.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  // One "Parametre" element per description.
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const;
  // "ANumerosCible.Elements" -> [i, 0]; a step that names nothing gives -1
  // and ends the path.
  std::vector<int32_t> GetCheminParametre(StringView AStrChemin) const;
  // The descriptions along a path; raises for a step outside a list.
  std::vector<TInfoParametreServiceInvocable*> GetTabInfoParametresTraverses(const std::vector<int32_t>& AChemin) const;

  std::vector<TInfoParametreServiceInvocable*> FInfoParametres;
};

struct ISerialisateurAvecSousParametres : IInterface {
  QL_INTERFACE(ISerialisateurAvecSousParametres, IInterface, "{1813DCA9-0DCF-4B26-9565-28A6EE57BDB8}")
  // Owned by the serialiser.
  virtual TypeListeInfoParametresServiceInvocable* GetSousParametres() = 0;
};

class TInfoParametreServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSPourTrace, IFSSerialisationGeneriqueV1SousParametre,
                         IFSSerialisationGeneriqueV1, IFSTout> {
  QL_CLASSE(TInfoParametreServiceInvocable, TObjetInterfacable)
public:
  // Owned by its list: not freed on its last release.
  TInfoParametreServiceInvocable();

  String Nom;
  int32_t Offset = 0;
  TypeModesParametre ModesAPriori;
  TypeModesParametre Modes;
  bool NePasLibererLaValeur = false;
  bool PlusieursParametres = false;

  ISerialisateurParametre* Serialisateur() const { return FSerialisateur.Get(); }
  // Raises RS_SerialisateursIncompatibles when both are set and AValeur
  // cannot replace the current one; nil clears it.
  void SetSerialisateur(ISerialisateurParametre* AValeur);

  TConteneurParametre* CreerConteneur();
  void CopierValeur(const void* ASource, void* ADestination, bool ALiberer);
  void ViderValeur(void* AAdresse, bool ALiberer);
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer);
  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace);
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace);
  int32_t Taille() const;
  int32_t Alignement() const;
  bool EstTypeGere() const;
  int32_t NombreRegistres() const;
  int32_t TailleDansPile() const;
  bool EstEntreeSortie() const;
  bool EnRegistreSse() const;
  bool EstEntree() const { return Modes.Contient(TypeModeParametre::mpEntrant); }
  bool EstSortie() const { return Modes.Contient(TypeModeParametre::mpSortant); }
  bool ResultatDansRegistre() const;

  // IFSTout
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSSerialisationGeneriqueV1
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSSerialisationGeneriqueV1SousParametre
  void SerialiserV1SousParametre(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1SousParametre(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSPourTrace
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  void EcrireV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, int32_t AOffset);
  TRef<ISerialisateurParametre> FSerialisateur;
};

struct TypeInfoCouplageParametresServiceInvocable {
  std::vector<int32_t> CheminParamUtilisateur;
  std::vector<int32_t> CheminParamUtilise;

  static TypeInfoCouplageParametresServiceInvocable Create(std::vector<int32_t> ACheminParamUtilisateur,
                                                            std::vector<int32_t> ACheminParamUtilise);
  void SerialiserTout(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const;
  void DeserialiserTout(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const;
  // The user container learns the used one (among its ConteneursCouples).
  void CouplerConteneurs(const TypeConteneursParametres& AConteneurs) const;
  friend bool operator==(const TypeInfoCouplageParametresServiceInvocable&,
                         const TypeInfoCouplageParametresServiceInvocable&) = default;
};
using TypeInfoCouplagesParametresServiceInvocable = std::vector<TypeInfoCouplageParametresServiceInvocable>;

// The container reached by a path in a call's containers.
TConteneurParametre* ConteneurParChemin(const TypeConteneursParametres& AConteneurs,
                                        const std::vector<int32_t>& AChemin);

class TInfoMethodeServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSPourTrace, IFSSerialisationGeneriqueV1, IFSTout> {
  QL_CLASSE(TInfoMethodeServiceInvocable, TObjetInterfacable)
public:
  // Owned by its service description: not freed on its last release.
  TInfoMethodeServiceInvocable();

  String Nom;
  int32_t TaillePile = 0;
  bool AvecValeurRetour = false;
  int32_t AutorisationsSpeciales = 0;
  int32_t OffsetInterface = 0;
  uint8_t MasqueSse = 0;
  TypeListeInfoParametresServiceInvocable Parametres;
  TypeInfoCouplagesParametresServiceInvocable InfoCouplages;

  int32_t NombreParametres() const { return Parametres.Nombre(); }
  TInfoParametreServiceInvocable* InfoParametre(int32_t AIndice) const { return Parametres[AIndice]; }
  int32_t AjouterParametres(int32_t ANombre) { return Parametres.CreerInfoParametres(ANombre); }
  // A function whose result comes back in a register in the original frame.
  bool ResultatDansRegistre() const;
  // Final modes, offsets, stack size and SSE mask from the a-priori modes
  // and the serialisers' reference sizes.
  void CalculerDisposition();
  TInfoParametreServiceInvocable* GetInfoParametreParChemin(StringView AChemin) const;
  void DefinirSerialisateurParametre(StringView AChemin, ISerialisateurParametre* ASerialisateur);
  void AjouterCouplage(StringView ACheminParamUtilisateur, StringView ACheminParamUtilise);

  // Address, in a call record, of parameter AIndice's value (the result is
  // parameter 0 of a function).
  void* AdresseParametre(const TypeEnregistrementAppel& AAppel, int32_t AIndice) const;
  // One container per parameter, then the couplings; released in descending
  // order by LibererConteneurs.
  TypeConteneursParametres CreerConteneurs() const;
  void LibererConteneurs(TypeConteneursParametres& AConteneurs, bool ALiberer) const;

  // IFSTout
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSSerialisationGeneriqueV1
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSPourTrace
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

struct IInfoServiceInvocable : IInterface {
  QL_INTERFACE(IInfoServiceInvocable, IInterface, "{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}")
  virtual TGUID GetGuidService() = 0;
  virtual TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) = 0;
  // First method of that name, ignoring case; nil when none.
  virtual TInfoMethodeServiceInvocable* GetMethodeParNom(StringView ANom) = 0;
  // Counting the three of IInterface.
  virtual int32_t GetNombreMethodes() = 0;
  virtual String GetNomService() = 0;
  virtual int32_t GetAutorisationsSpeciales() = 0;
  // False as soon as one parameter of one method is an output (an in/out
  // one too when ACompterEntreesSorties).
  virtual bool EstSansSortie(bool ACompterEntreesSorties) = 0;
};

struct IAvecInfoServiceInvocable : IInterface {
  QL_INTERFACE(IAvecInfoServiceInvocable, IInterface, "{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}")
  virtual TRef<IInfoServiceInvocable> GetInfoService() = 0;
};

class TInfoServiceInvocable
    : public TImplemente<TObjetInterfacable, IFSPourTrace, IFSSerialisationGeneriqueV1, IFSTout,
                         IInfoServiceInvocable> {
  QL_CLASSE(TInfoServiceInvocable, TObjetInterfacable)
public:
  // Freed on its last release.
  explicit TInfoServiceInvocable(int32_t AAutorisationsSpeciales = 0);
  ~TInfoServiceInvocable() override;

  TGUID GuidService;
  std::vector<TInfoMethodeServiceInvocable*> Methodes;  // owned
  String NomService;
  int32_t AutorisationsSpeciales;

  // Frees the descriptions from ANombre on, creates the missing ones empty.
  void SetNombreMethodes(int32_t ANombre);
  // Binds a description read from a peer to the C++ types of the one
  // declared here for the same service: same GUID, same methods in the same
  // slots with the same parameter names, compatible serialisers.  Raises
  // otherwise (nothing is bound then).
  void AdopterTypesDe(IInfoServiceInvocable* ALocale);

  // IInfoServiceInvocable
  TGUID GetGuidService() override { return GuidService; }
  TInfoMethodeServiceInvocable* GetMethode(int32_t AIndice) override;
  TInfoMethodeServiceInvocable* GetMethodeParNom(StringView ANom) override;
  int32_t GetNombreMethodes() override { return static_cast<int32_t>(Methodes.size()); }
  String GetNomService() override { return NomService; }
  int32_t GetAutorisationsSpeciales() override { return AutorisationsSpeciales; }
  bool EstSansSortie(bool ACompterEntreesSorties) override;

  // IFSTout
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSSerialisationGeneriqueV1
  void SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // IFSPourTrace
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  void EcrireMethodes(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  void LireMethodes(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
};

} // namespace Quorlin
