// Where the outbox base lives: the single-file store "emails.bee" (its
// layout version, the record image of the base, the command files written
// since the image, the bodies of the mails sent) and the names of the files
// kept beside it.
//
// The current base is the image followed by the command files 1, 2, ... in
// that order, read as one record file.  Each write goes through one commit
// of the store, so it lands whole or not at all.
#pragma once

#include "database/commands/LectureEcritureCommandesModifications.h"
#include "database/store/MonoFichierTransactionnel.h"
#include "foundation/Temps.h"

#include <memory>

namespace Quorlin {

QL_RESSOURCE(StockageBBEE, RS_VersionBaseBEEIncorrecte, u"Version de base BEE incorrecte.")

inline constexpr char16_t NomFichierBaseBBEE[] = u"emails.bee";
inline constexpr char16_t CheminVersionBEE[] = u"/BaseRelationnelle/@VersionBee";
inline constexpr char16_t CheminImageBEE[] = u"/BaseRelationnelle/NetBaseSansCommandes";
inline constexpr char16_t CheminCommandesBEE[] = u"/BaseRelationnelle/Commandes";
inline constexpr int32_t VersionStockageBEE = 1;

// "/BaseRelationnelle/Commandes/" and the number as 8 upper-case hexadecimal digits.
String CheminCommandeBEE(uint32_t ANumero);
// "/CorpsEmail/XXXX/YY/ZZ": the mail's Ident as 8 upper-case hexadecimal
// digits, split 4/2/2.
String CheminCorpsEmailBEE(uint32_t AIdent);
// "20240131_09h05" for that local time.
String HorodatageBEE(const TSystemTime& AHeureLocale);
// A store set aside, or one of its side files: "emails.bee" gives
// "emails_<stamp>.bee", "emails.bee.rec1" "emails_<stamp>.bee.rec1".
String NomMiseDeCoteBEE(const String& ANomFichier, const String& AHorodatage);
// "emails_20240131_09h05.archbee".
String NomArchiveBEE(const TSystemTime& AHeureLocale);

class TStockageBaseBBEE {
public:
  // Opens the store (created when missing); an empty store gets the layout
  // version, any other must have it ("Version de base BEE incorrecte.").
  explicit TStockageBaseBBEE(const String& ANomFichier, std::shared_ptr<TAccesDisqueMft> AAcces = nullptr);
  ~TStockageBaseBBEE();
  TStockageBaseBBEE(const TStockageBaseBBEE&) = delete;
  TStockageBaseBBEE& operator=(const TStockageBaseBBEE&) = delete;

  TMonoFichierTransactionnel* MonoFichier() const { return FMonoFichier.get(); }
  bool ContientBase();
  int32_t NombreCommandes();
  // The image and the command files in order; empty without an image.
  TBytes LireBase();
  // A new image: the command files go.
  void EcrireImage(const TBytes& AImage);
  // The next command file.
  void AjouterCommandes(const TBytes& ACommandes);

private:
  void VerifierVersion();

  std::unique_ptr<TMonoFichierTransactionnel> FMonoFichier;
  int32_t FNombreCommandes = -1;  // -1: not counted yet
};

// Writes each committed batch of the base as one command file of the store.
class TEcrivainCommandesBBEE : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainCommandesBBEE, TObjetInterfacable)
public:
  explicit TEcrivainCommandesBBEE(TStockageBaseBBEE* AStockage) : FStockage(AStockage) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override;

private:
  TStockageBaseBBEE* FStockage;  // not owned
};

} // namespace Quorlin
