#include "operations/update/ErreursSvcMaj.h"

#include "common/foundation/FSSerialisationXml.h"
#include "operations/update/EvenementsSvcMaj.h"
#include "platform/rtl/Format.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

String TSvcMajErreurVersionInexistante::GetMessage() {
  return Format(Res(ErreursSvcMaj_RS_VersionIncorrecte_S), {FVersion});
}
void TSvcMajErreurVersionInexistante::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FVersion);
}
void TSvcMajErreurVersionInexistante::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FVersion = AFormateur->LireString();
}

String TSvcMajErreurTypeMimeNonValide::GetMessage() {
  return Format(Res(ErreursSvcMaj_RS_TypeMimeNonValide), {FTypeMime});
}
void TSvcMajErreurTypeMimeNonValide::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FTypeMime);
  AFormateur->EcrireString(FContenu);
}
void TSvcMajErreurTypeMimeNonValide::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FTypeMime = AFormateur->LireString();
  FContenu = AFormateur->LireString();
}

String TSvcMajErreurVersionEnCours::GetMessage() { return Format(Res(ErreursSvcMaj_RS_VersionEnCours_S), {FVersion}); }
void TSvcMajErreurVersionEnCours::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FVersion);
}
void TSvcMajErreurVersionEnCours::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FVersion = AFormateur->LireString();
}

String TSvcMajErreurConnecWinHttp::GetMessage() {
  TRef<TEvenementErrConnecWinHttp> e(Nouveau<TEvenementErrConnecWinHttp>(FCodeErreur));
  return e->GetTexteJournal();
}
void TSvcMajErreurConnecWinHttp::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(FCodeErreur);
}
void TSvcMajErreurConnecWinHttp::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FCodeErreur = AFormateur->LireInteger();
}

String TSvcMajErreurPlaceDisqueInsuffisante::GetMessage() {
  return Format(Res(ErreursSvcMaj_RS_EspaceDisqueInsuffisant_SD), {FLecteur, FPlaceRestanteMo});
}
void TSvcMajErreurPlaceDisqueInsuffisante::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(FPlaceRestanteMo);
  AFormateur->EcrireString(FLecteur);
}
void TSvcMajErreurPlaceDisqueInsuffisante::Deserialiser(IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FPlaceRestanteMo = AFormateur->LireInteger();
  FLecteur = AFormateur->LireString();
}

String TSvcMajErreurFichierNonSigne::GetMessage() {
  return Format(Res(ErreursSvcMaj_RS_FichierNonSigne), {FCodeErreur});
}
void TSvcMajErreurFichierNonSigne::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FCodeErreur);
}
void TSvcMajErreurFichierNonSigne::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FCodeErreur = AFormateur->LireString();
}

String TSvcMajErreurInstallation::GetMessage() { return Format(Res(ErreursSvcMaj_RS_ErreurInstallation), {FDetail}); }
void TSvcMajErreurInstallation::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FDetail);
}
void TSvcMajErreurInstallation::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur::Deserialiser(AFormateur, AFormat);
  FDetail = AFormateur->LireString();
}

String TSvcMajErreurSignature::GetMessage() { return Res(ErreursSvcMaj_RS_ErreurSignature); }

void DeclarerErreursSvcMaj() {
  TSvcMajErreurVersionInexistante::MetaInfoClasse();
  TSvcMajErreurConnecWinHttp::MetaInfoClasse();
  TSvcMajErreurInstallation::MetaInfoClasse();
  TSvcMajErreurVersionEnCours::MetaInfoClasse();
  TSvcMajErreurTypeMimeNonValide::MetaInfoClasse();
  TSvcMajErreurFichierNonSigne::MetaInfoClasse();
  TSvcMajErreurPlaceDisqueInsuffisante::MetaInfoClasse();
  TSvcMajErreurSignature::MetaInfoClasse();
}

namespace {
const bool GErreursSvcMajDeclarees = (DeclarerErreursSvcMaj(), true);
} // namespace

TRef<IErreur> LireErreurSvcMaj(const String& ANomMetaInfo, IFormatter* AFormateur) {
  TRef<IInterface> objet;
  {
    TVerrouMetaInfo verrou;
    TRef<IMetaInfoClasse> metaInfo = Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(ANomMetaInfo));
    const TClasse* classe = metaInfo ? metaInfo->GetClasse() : nullptr;
    if (!classe || !classe->InheritsFrom(TErreur::Classe())) throw Exception(Res(RS_MetaInfoInconnue) + ANomMetaInfo);
    TRef<IInstanciateur> instanciateur = Supports<IInstanciateur>(metaInfo.Get());
    if (instanciateur) objet = instanciateur->CreerInterface();
  }
  TRef<IFSTout> serialisable = Supports<IFSTout>(objet);
  TRef<IErreur> erreur = Supports<IErreur>(objet);
  if (!serialisable || !erreur) throw Exception(Res(RS_MetaInfoInconnue) + ANomMetaInfo);
  serialisable->Deserialiser(AFormateur, nullptr);
  return erreur;
}

} // namespace Quorlin
