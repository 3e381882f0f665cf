#include "sessions/GestionChiffrementAsymSecretChiffrementSymetriqueServeur.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "security/Certificat.h"
#include "security/ChiffreurAESSerialisable.h"
#include "security/Hachage.h"
#include "serialisation/BinaryFormatter.h"

#include <algorithm>
#include <memory>

namespace Quorlin {

namespace {

constexpr size_t TailleEmpreinteSha1 = 20;

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TFormateurBinaire NouveauFormateur(TStream* AFlux) {
  return TFormateurBinaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, false));
}

TBytes Bloc(const TBytes& AEmpreinte, const TBytes& AScelle) {
  if (AEmpreinte.size() != TailleEmpreinteSha1) throw Exception(Res(RS_TailleHachageInattendue));
  TBytesStream flux;
  TFormateurBinaire f = NouveauFormateur(&flux);
  f->EcrireBloc(AEmpreinte.data(), TailleEmpreinteSha1);
  f->EcrireBytes(AScelle);
  f.reset();
  return flux.ExtraireBytes();
}

} // namespace

TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::TGestionChiffrementAsymSecretChiffrementSymetriqueServeur(
    IGestionChiffrementAsymCertificatBasNiveauLocal* ACertificats, ICertificat* ACertificatSAV)
    : FCertificats(ACertificats), FHorlogeUtcMs(MaintenantUtcMs) {
  if (ACertificatSAV) {
    FChiffreurSAV = CreerChiffreurCertificatOaepSha1(ACertificatSAV);
    FEmpreinteSAV = ACertificatSAV->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  }
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::GetRotationClesSymetriques(bool& AActive,
                                                                                         int32_t& APeriode) {
  APeriode = FCertificats->PeriodeRotationClesSym();
  AActive = APeriode > 0;
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::ConcatenerCles(const TypeClesAES& ACles) {
  TBytes r;
  for (const TypeCleAES& c : ACles) {
    r.insert(r.end(), c.Cle.begin(), c.Cle.end());
    r.insert(r.end(), c.IV.begin(), c.IV.end());
  }
  return r;
}

TypeTableauChiffreurs TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::Chiffreurs(const TypeClesAES& ACles) {
  TypeTableauChiffreurs r;
  for (size_t i = 0; i < ACles.size(); ++i)
    r[i] = TRef<IChiffreur>(Nouveau<TChiffreurAESSerialisable>(ACles[i].Cle, ACles[i].IV));
  return r;
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::ChiffrerBloc(
    const TypeClesAES& ACles, TypeStrategieCertificatChiffrement AStrategie, TBytes& AEmpreinte) {
  TBytes clair = ConcatenerCles(ACles);
  const TDateTime maintenant = UtcMsVersDateTime(FHorlogeUtcMs(), false);
  const auto* octets = reinterpret_cast<const uint8_t*>(&maintenant);
  clair.insert(clair.end(), octets, octets + sizeof maintenant);
  TBytes scelle = FCertificats->ChiffrerAsym(clair, AStrategie, AEmpreinte);
  EffacerSecret(clair.data(), clair.size());
  return Bloc(AEmpreinte, scelle);
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::ChiffrerBlocSAV(const TypeClesAES& ACles,
                                                                                 TDateTime ADate) {
  if (!FChiffreurSAV) throw Exception(Res(RS_CertificatManquant));
  TBytes clair = ConcatenerCles(ACles);
  const auto* octets = reinterpret_cast<const uint8_t*>(&ADate);
  clair.insert(clair.end(), octets, octets + sizeof ADate);
  TBytes scelle = FChiffreurSAV->Chiffrer(clair);
  EffacerSecret(clair.data(), clair.size());
  return Bloc(FEmpreinteSAV, scelle);
}

TypeClesAES TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::LireBlocDate(
    const TBytes& ABloc, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV, TBytes& AEmpreinte,
    TDateTime& ADate) {
  TBytesStream flux(ABloc);
  TFormateurBinaire f = NouveauFormateur(&flux);
  AEmpreinte.assign(TailleEmpreinteSha1, 0);
  f->LireBloc(AEmpreinte.data(), TailleEmpreinteSha1);
  const TBytes scelle = f->LireBytes();
  f.reset();
  // A short clear content fails the formatter's read: nothing is read past it.
  TBytesStream clair(FCertificats->DechiffrerAsym(scelle, AEmpreinte));
  TFormateurBinaire g = NouveauFormateur(&clair);
  TypeClesAES cles;
  for (size_t i = 0; i < cles.size(); ++i) {
    if (ATailleCles[i] < 0 || ATailleIV < 0) throw EReadError(Res(RS_ErreurLectureDuFlux));
    cles[i].Cle.resize(static_cast<size_t>(ATailleCles[i]));
    g->LireBloc(cles[i].Cle.data(), static_cast<uint32_t>(ATailleCles[i]));
    cles[i].IV.resize(static_cast<size_t>(ATailleIV));
    g->LireBloc(cles[i].IV.data(), static_cast<uint32_t>(ATailleIV));
  }
  ADate = g->LireDouble();
  g.reset();
  TBytes octets = clair.ExtraireBytes();
  EffacerSecret(octets.data(), octets.size());
  return cles;
}

TypeClesAES TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::LireBlocSAV(
    const TBytes& ABloc, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV) {
  TBytes empreinte;
  TDateTime limite = 0;
  TypeClesAES cles = LireBlocDate(ABloc, ATailleCles, ATailleIV, empreinte, limite);
  if (UtcMsVersDateTime(FHorlogeUtcMs(), true) > limite) throw EExceptionBaseSAVPerimee(Res(RS_BaseSAVPerimee));
  return cles;
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::GenererSecretChiffrementSymetrique(
    const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, TBytes& AEmpreinteSha1CertificatUtilise,
    TypeTableauChiffreurs& AChiffreursSymetrique, TBytes& ABlocClient, TBytes& ABlocSAV) {
  TypeClesAES cles;
  for (size_t i = 0; i < cles.size(); ++i) {
    cles[i].Cle = OctetsAleatoires(ATailleCles[i]);
    cles[i].IV = OctetsAleatoires(ATailleIV);
  }
  ABlocClient = ChiffrerBloc(cles, AStrategieCertificatChiffrement, AEmpreinteSha1CertificatUtilise);
  // A support block whose deadline is already past: support access is given
  // later, for a chosen time (ChiffrerBlocSAVDureeLimitee).
  ABlocSAV = FChiffreurSAV ? ChiffrerBlocSAV(cles, 0) : TBytes();
  AChiffreursSymetrique = Chiffreurs(cles);
  for (TypeCleAES& c : cles) EffacerSecret(c.Cle.data(), c.Cle.size());
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::DechiffrerBlocClient(
    int32_t, const TBytes& AEmpreinteSecret, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles,
    int32_t ATailleIV, TBytes& AEmpreinteSha1CertificatLu, TDateTime& ADateGenerationClesSym,
    TypeTableauChiffreurs& AChiffreursSymetrique) {
  for (TypeCacheDechiffrementBlocClient& c : FCaches)
    if (OctetsIdentiques(c.EmpreinteSecret, AEmpreinteSecret) && OctetsIdentiques(c.ContenuChiffre, AContenuChiffre)) {
      c.DernierUsage = ++FUsages;
      AEmpreinteSha1CertificatLu = c.EmpreinteCertificatClient;
      ADateGenerationClesSym = c.DateGenerationClesSym;
      AChiffreursSymetrique = c.ChiffreursSymetrique;
      return;
    }
  TBytes empreinte;
  TDateTime date = 0;
  TypeClesAES cles = LireBlocDate(AContenuChiffre, ATailleCles, ATailleIV, empreinte, date);
  TypeTableauChiffreurs chiffreurs = Chiffreurs(cles);
  for (TypeCleAES& c : cles) EffacerSecret(c.Cle.data(), c.Cle.size());
  if (FCaches.size() >= TailleMaxCacheBlocsClient)
    FCaches.erase(std::min_element(FCaches.begin(), FCaches.end(), [](const auto& A, const auto& B) {
      return A.DernierUsage < B.DernierUsage;
    }));
  FCaches.push_back({AEmpreinteSecret, AContenuChiffre, empreinte, date, chiffreurs, ++FUsages});
  AEmpreinteSha1CertificatLu = std::move(empreinte);
  ADateGenerationClesSym = date;
  AChiffreursSymetrique = std::move(chiffreurs);
}

void TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::DechiffrerBlocSAV(
    int32_t, const TBytes& AContenuChiffre, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TypeTableauChiffreurs& AChiffreursSymetrique) {
  TypeClesAES cles = LireBlocSAV(AContenuChiffre, ATailleCles, ATailleIV);
  AChiffreursSymetrique = Chiffreurs(cles);
  for (TypeCleAES& c : cles) EffacerSecret(c.Cle.data(), c.Cle.size());
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::ChiffrerBlocSAVDureeLimitee(
    const TBytes& AContenuChiffreClient, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TDateTime ADateFinValidite) {
  TBytes empreinte;
  TDateTime date = 0;
  TypeClesAES cles = LireBlocDate(AContenuChiffreClient, ATailleCles, ATailleIV, empreinte, date);
  TBytes r = ChiffrerBlocSAV(cles, ADateFinValidite);
  for (TypeCleAES& c : cles) EffacerSecret(c.Cle.data(), c.Cle.size());
  return r;
}

bool TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::StrategieNecessiteRechiffrement(
    const TBytes& AEmpreinteSha1CertificatActuelle, TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement) {
  switch (AStrategieCertificatChiffrement) {
    case TypeStrategieCertificatChiffrement::SCC_ForcerCertificatRessource:
      return !OctetsIdentiques(AEmpreinteSha1CertificatActuelle, FCertificats->EmpreinteCertificatRessource());
    case TypeStrategieCertificatChiffrement::SCC_CertificatConfigure: {
      TBytes voulu = FCertificats->EmpreinteCertificatConfigure();
      if (voulu.empty()) voulu = FCertificats->EmpreinteCertificatRessource();
      return !OctetsIdentiques(AEmpreinteSha1CertificatActuelle, voulu);
    }
    default:
      return false;
  }
}

TBytes TGestionChiffrementAsymSecretChiffrementSymetriqueServeur::ChiffrerBlocClient(
    TypeStrategieCertificatChiffrement AStrategieCertificatChiffrement, const TBytes& AContenuChiffreClient,
    const TBytes& ABlocSAV, const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
    TBytes& AEmpreinteSha1CertificatUtilise) {
  if (!StrategieNecessiteRechiffrement(AEmpreinteSha1CertificatUtilise, AStrategieCertificatChiffrement))
    return AContenuChiffreClient;
  TypeClesAES cles;
  try {
    TBytes empreinte;
    TDateTime date = 0;
    cles = LireBlocDate(AContenuChiffreClient, ATailleCles, ATailleIV, empreinte, date);
  } catch (const EExceptionCertificatInconnu&) {
    // The old certificate is gone: the support block still holds the keys.
    if (ABlocSAV.empty()) throw;
    cles = LireBlocSAV(ABlocSAV, ATailleCles, ATailleIV);
  }
  TBytes r = ChiffrerBloc(cles, AStrategieCertificatChiffrement, AEmpreinteSha1CertificatUtilise);
  for (TypeCleAES& c : cles) EffacerSecret(c.Cle.data(), c.Cle.size());
  return r;
}

} // namespace Quorlin
