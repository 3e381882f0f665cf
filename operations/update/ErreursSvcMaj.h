// The errors the local update service sends back when one of its operations
// fails: read from the link, never made here, shown by their messages.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_VersionIncorrecte_S, u"La version %s n'est pas disponible.")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_TypeMimeNonValide, u"Le Type Mime n'est pas valide : %s")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_VersionEnCours_S, u"La version %s est déjà en cours de téléchargement.")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_EspaceDisqueInsuffisant_SD,
             u"Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d Mo restants).")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_FichierNonSigne, u"Le fichier reçu n'est pas correctement signé. Code Erreur : %s")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_ErreurInstallation,
             u"Au moins un processus en exécution empêche le lancement de l'installation. %s")
QL_RESSOURCE(ErreursSvcMaj, ErreursSvcMaj_RS_ErreurSignature,
             u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge "
             u"sur ce poste. Veuillez effectuer les mises à jour Windows.")

struct IErreurTypeMimeNonValide : IInterface {
  QL_INTERFACE(IErreurTypeMimeNonValide, IInterface, "{78D86EC1-8609-4030-9B20-338C6A8262D1}")
  // The content of the answer that had the wrong type.
  virtual String GetContenu() = 0;
};

class TSvcMajErreurVersionInexistante : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurVersionInexistante, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FVersion;
};

class TSvcMajErreurTypeMimeNonValide : public TImplemente<TErreur, IErreurTypeMimeNonValide> {
  QL_OBJET_SERIALISABLE(TSvcMajErreurTypeMimeNonValide, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String GetContenu() override { return FContenu; }
  String FTypeMime;
  String FContenu;
};

class TSvcMajErreurVersionEnCours : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurVersionEnCours, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FVersion;
};

class TSvcMajErreurConnecWinHttp : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurConnecWinHttp, TErreur)
public:
  // The text of the journal event with the same code.
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  int32_t FCodeErreur = 0;
};

class TSvcMajErreurPlaceDisqueInsuffisante : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurPlaceDisqueInsuffisante, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  int32_t FPlaceRestanteMo = 0;
  String FLecteur;
};

class TSvcMajErreurFichierNonSigne : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurFichierNonSigne, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FCodeErreur;
};

class TSvcMajErreurInstallation : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurInstallation, TErreur)
public:
  String GetMessage() override;
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FDetail;
};

// Keeps the serialisation of its base; its message is fixed.
class TSvcMajErreurSignature : public TErreur {
  QL_OBJET_SERIALISABLE(TSvcMajErreurSignature, TErreur)
public:
  String GetMessage() override;
};

// Registers the eight classes (done when the unit loads; callable again).
void DeclarerErreursSvcMaj();

// Reads an error the service sent by its meta-information name: only a
// class of the error family is created; any other name raises
// "Meta info inconnue " followed by the name.
TRef<IErreur> LireErreurSvcMaj(const String& ANomMetaInfo, IFormatter* AFormateur);

} // namespace Quorlin
