// The record database's exceptions: one family rooted at EExceptionNet, each
// carrying a result whose text is what the user finally sees; the class tells
// callers what failed (give up reading, restore a backup, stop the link).
// Also the few declarations the engine's units share: the dictionary of a
// parameter command's values and the format interfaces of base parameters.
#pragma once

#include "common/foundation/I_ArretCommunicationNecessaire.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/CustomParametre.h"
#include "serialisation/Resultat.h"

#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(ExceptionNet, RS_TitreLectureBaseImpossible, u"Lecture de la base impossible")
QL_RESSOURCE(ExceptionNet, RS_LectureFichierImpossible, u"Lecture de ce fichier de données impossible !")
QL_RESSOURCE(ExceptionNet, RS_MettezAJour_S, u"Mettez à jour %s !")
QL_RESSOURCE(ExceptionNet, RS_InstallerDerniereVersion,
             u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de")
QL_RESSOURCE(ExceptionNet, RS_MenuAssistance, u"Assistance")
QL_RESSOURCE(ExceptionNet, RS_MenuMiseAJour, u"Mise à jour...")
QL_RESSOURCE(ExceptionNet, RS_DoublonsParametresNonAutorises, u"Doublons non autorisés")

// Root of the family.  Its constructor is defined with the family's
// declaration in the registry, so any unit that raises one brings it along.
class EExceptionNet : public EResultat {
  QL_CLASSE(EExceptionNet, EResultat)
public:
  EExceptionNet() = default;
  explicit EExceptionNet(IResultat* AResultat);
  // A TErreur with this text as the result.
  explicit EExceptionNet(const String& AMessage);
  Exception* Cloner() const override { return new EExceptionNet(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

int32_t QueryInterfaceArret(EExceptionNet* AException, IArretCommunicationNecessaire* AArret, const TGUID& AIID,
                            void** AObjet);

// The two after which the communication link (or the server) must stop: they
// answer IArretCommunicationNecessaire.
#define QL_EXCEPTION_NET_ARRET(NomClasse)                                          \
  class NomClasse : public EExceptionNet, public IArretCommunicationNecessaire {  \
    QL_CLASSE(NomClasse, EExceptionNet)                                            \
  public:                                                                          \
    using EExceptionNet::EExceptionNet;                                            \
    NomClasse() = default;                                                         \
    ::Quorlin::Exception* Cloner() const override { return new NomClasse(*this); } \
    [[noreturn]] void Relancer() const override { throw *this; }                   \
    int32_t QueryInterface(const TGUID& AIID, void** AObjet) override {            \
      return QueryInterfaceArret(this, static_cast<IArretCommunicationNecessaire*>(this), AIID, AObjet); \
    }                                                                              \
    int32_t _AddRef() override { return 1; }                                       \
    int32_t _Release() override { return 1; }                                      \
  };

QL_EXCEPTION_NET_ARRET(EExceptionArretServeurNecessaire)
QL_EXCEPTION_NET_ARRET(EExceptionArretClientNecessaire)
QL_EXCEPTION(EExceptionAbandonUtilisateur, EExceptionNet)
QL_EXCEPTION(EExceptionLectureStream, EExceptionNet)
QL_EXCEPTION(EExceptionLectureFichier, EExceptionNet)
QL_EXCEPTION(EExceptionFormatFichierInconnu, EExceptionNet)
QL_EXCEPTION(EExceptionFichierManquant, EExceptionNet)
QL_EXCEPTION(EExceptionAbandonEcriture, EExceptionNet)
QL_EXCEPTION(EExceptionEcritureFichier, EExceptionNet)
QL_EXCEPTION(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier)
QL_EXCEPTION(EExceptionEcritureDisqueNonPret, EExceptionEcritureFichier)
QL_EXCEPTION(EExceptionVerrouillageFichier, EExceptionNet)
QL_EXCEPTION(EExceptionControlePostLecture, EExceptionNet)
QL_EXCEPTION(EExceptionControlePreEcriture, EExceptionNet)
// Not declared in the registry: they never leave the process.
QL_EXCEPTION(EExceptionDeserializationNetDonnee, EExceptionNet)
QL_EXCEPTION(EExceptionSerializationNetDonnee, EExceptionNet)
QL_EXCEPTION(EExceptionLectureCommandesSurConversion, EExceptionNet)
QL_EXCEPTION(EExceptionLectureConflitCommandeCreationArticleInitial, EExceptionNet)
QL_EXCEPTION(EExceptionEcritureCommande, EExceptionNet)
QL_EXCEPTION(EExceptionSerialisationArticle, EExceptionNet)
QL_EXCEPTION(EExceptionDeserialisationArticle, EExceptionNet)

QL_ENUMERATION(TypeCauseAbandonLecture, PasDErreur, VersionUlterieure, ResterSilencieux, CausePreRenseignee,
               ErreurInconnue)

// Reading a base is abandoned; the receiver calls
// DeterminerMessageEtTitreSelonCause, then shows the title and the message
// (nothing for ResterSilencieux).
class EExceptionAbandonLecture : public EExceptionNet {
  QL_CLASSE(EExceptionAbandonLecture, EExceptionNet)
public:
  EExceptionAbandonLecture() = default;
  EExceptionAbandonLecture(TypeCauseAbandonLecture ACause, IResultat* AErreur);
  Exception* Cloner() const override { return new EExceptionAbandonLecture(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  virtual void DeterminerMessageEtTitreSelonCause();

  // After the result: the cause as a 4-byte ordinal (range-checked on
  // reading), then the title.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TypeCauseAbandonLecture FCause = TypeCauseAbandonLecture::PasDErreur;
  String FTitre;
};

// The base was written by a later version of the software.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
  QL_CLASSE(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture)
public:
  using EExceptionAbandonLecture::EExceptionAbandonLecture;
  EExceptionAbandonLectureVersionUlterieure() = default;
  Exception* Cloner() const override { return new EExceptionAbandonLectureVersionUlterieure(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  void DeterminerMessageEtTitreSelonCause() override;

  // After the inherited part: the site, the update-command flag, one reserved
  // byte, the product and the version read.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  String FURLSiteWeb;
  bool FCommandeMAJ = false;
  String FNomProduit;
  String FVersionLue;
};

// Reading is abandoned so that the named backup is restored.  The file name
// stays in the process: nothing beyond the result is written.
class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
  QL_CLASSE(EExceptionAbandonPourRecuperationBackup, EExceptionNet)
public:
  EExceptionAbandonPourRecuperationBackup() = default;
  EExceptionAbandonPourRecuperationBackup(String ANomFichierBackup, IResultat* AErreur)
      : EExceptionNet(AErreur), FNomFichierBackup(std::move(ANomFichierBackup)) {}
  Exception* Cloner() const override { return new EExceptionAbandonPourRecuperationBackup(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  String FNomFichierBackup;
};

// The values of a parameter command by name; a name appears once.
class TDictionnaireParametres {
public:
  // "Doublons non autorisés" (EListError) for a name already present; names
  // are compared with their case.
  void Ajouter(const String& ANom, ICustomParametre* AParametre);
  bool TryGetValue(const String& ANom, TRef<ICustomParametre>& AParametre) const;
  size_t Count() const { return FParametres.size(); }
  // In no particular order.
  const std::unordered_map<String, TRef<ICustomParametre>>& Elements() const { return FParametres; }

private:
  std::unordered_map<String, TRef<ICustomParametre>> FParametres;
};

// The format interfaces of base parameters objects: the persisted reading of
// their values, and their saving into a transaction's rollback.
struct IFSPersistanceParametresBase : IFSElements {
  QL_INTERFACE(IFSPersistanceParametresBase, IFSElements, "{E211CD26-B586-4000-8FB5-59DD884B73DD}")
  virtual void LirePersistance(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

struct IFSRollbackTransaction : IFSElements {
  QL_INTERFACE(IFSRollbackTransaction, IFSElements, "{950F3C2A-D23D-4E2A-8E52-F6DE9C56AF95}")
  virtual void EcrireRollback(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LireRollback(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

} // namespace Quorlin
