// Library options: the framework's switches, tuning values and traces.  One
// process-wide record, read directly (no lock) and overridden at start-up by
// the options file "Options Librairies".  A field whose type is a record is a
// group: its options are named "group.field".
#pragma once

#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_ENUMERATION(TypeOptionAssert, cAssertStd, cAssertAsmInt3, cAssertDialogue)
QL_ENUMERATION(TypeOptionDecalage, cDecalageAucun, cDecalageAleatoire, cDecalageFixe)

struct TypeOptionsLibrairiesTrace {
  bool actif = false;
  uint32_t tracerblocs = 0;
};
QL_CHAMPS(TypeOptionsLibrairiesTrace, actif, tracerblocs)

struct TypeOptionsLibrairiesXi {
  bool debugxi = false;
  TypeOptionDecalage decalagenumeros = TypeOptionDecalage::cDecalageAucun;
  bool verifximodifie = false;
  bool verifindexes = false;
  bool IgnoreCheckCurrent = true;
  bool autoriseZeroDansMasqueRecherche = true;
  int32_t SeuilSuppressionMultiple = 20;
  bool autoriseErreurGenreDansMasqueRecherche = false;
};
QL_CHAMPS(TypeOptionsLibrairiesXi, debugxi, decalagenumeros, verifximodifie, verifindexes,
          IgnoreCheckCurrent, autoriseZeroDansMasqueRecherche, SeuilSuppressionMultiple,
          autoriseErreurGenreDansMasqueRecherche)

struct TypeOptionsLibrairiesAssertions {
  TypeOptionAssert OptionAssertThreadPrincipal = TypeOptionAssert::cAssertStd;
  TypeOptionAssert OptionAssertAutreThread = TypeOptionAssert::cAssertStd;
};
QL_CHAMPS(TypeOptionsLibrairiesAssertions, OptionAssertThreadPrincipal, OptionAssertAutreThread)

struct TypeOptionsLibrairiesNetbase {
  bool affichageTrace = false;
  bool verificationpostlecture = false;
  bool boitechecktransactionclient = false;
  bool NouvelleBaseCommeExemple = false;
  bool VerifierDechiffrementALaLecture = false;
};
QL_CHAMPS(TypeOptionsLibrairiesNetbase, affichageTrace, verificationpostlecture,
          boitechecktransactionclient, NouvelleBaseCommeExemple, VerifierDechiffrementALaLecture)

struct TypeOptionsLibrairiesDatabase {
  bool coutVerificateurs = false;
};
QL_CHAMPS(TypeOptionsLibrairiesDatabase, coutVerificateurs)

struct TypeOptionsLibrairiesResultatBase {
  bool tracer = false;
  bool tracerpileappel = false;
  int32_t profondeurpileappels = -1;  // -1: the whole call stack
};
QL_CHAMPS(TypeOptionsLibrairiesResultatBase, tracer, tracerpileappel, profondeurpileappels)

// The time (ms) a new connection has for each step up to its first
// request's headers (handshake, first byte, headers), and the time it has
// when it comes as the server nears its cap of connections.
struct TypeOptionsLibrairiesServeurHttp {
  bool ActiverKeepAlive = true;
  uint32_t DelaiEntetes = 20000;
  uint32_t DelaiEntetesSousCharge = 5000;
};
QL_CHAMPS(TypeOptionsLibrairiesServeurHttp, ActiverKeepAlive, DelaiEntetes, DelaiEntetesSousCharge)

struct TypeOptionsLibrairiesReseau {
  uint32_t TaillePaquetsFlux = 64;  // KiB per packet when sending streams
  uint32_t TraceChargementBase = 0;
  uint32_t TraceFormatEchangeServeur = 0;
  uint32_t TraceFormatEchangeClient = 0;
  // Largest message a channel accepts from a peer, in bytes.
  uint32_t TailleMaxMessage = 64 * 1024 * 1024;
  // TCP server of the older transport, against peers that have not sent
  // their host document yet: largest frame they may announce (bytes), time
  // they have to send it (ms; the second when the process nears its cap of
  // network connections), and connections kept per client address (an IPv6
  // client counted by its /64).
  uint32_t TailleMaxTrameAvantHote = 64 * 1024 * 1024;
  uint32_t DelaiEchangeHote = 60000;
  uint32_t DelaiEchangeHoteSousCharge = 10000;
  uint32_t NbMaxConnexionsParAdresse = 64;
  // Bytes waiting in the reception buffers of all the connections of one
  // TCP server (MiB); beyond it, the connection holding the most is closed.
  uint32_t BudgetReceptionTcpMio = 1024;
};
QL_CHAMPS(TypeOptionsLibrairiesReseau, TaillePaquetsFlux, TraceChargementBase,
          TraceFormatEchangeServeur, TraceFormatEchangeClient, TailleMaxMessage, TailleMaxTrameAvantHote,
          DelaiEchangeHote, DelaiEchangeHoteSousCharge, NbMaxConnexionsParAdresse, BudgetReceptionTcpMio)

struct TypeOptionsLibrairiesInterlocuteur {
  int32_t DelaiAttenteMax = 300000;  // milliseconds; 0 waits for ever
  // Key of the channels' fixed cipher as a scrambled block in hexadecimal;
  // empty: the built-in key.  Every program of an installation must agree.
  String CleChiffrementFixeCanaux;
};
QL_CHAMPS(TypeOptionsLibrairiesInterlocuteur, DelaiAttenteMax, CleChiffrementFixeCanaux)

struct TypeOptionsLibrairiesGestionTransfertFlux {
  bool CalculEmpreinteFluxComplet = false;
  bool OptimisationCacheActivee = true;
  bool TraceCalculFluxMinimal = false;
};
QL_CHAMPS(TypeOptionsLibrairiesGestionTransfertFlux, CalculEmpreinteFluxComplet,
          OptimisationCacheActivee, TraceCalculFluxMinimal)

struct TypeOptionsLibrairiesGuiQuorlin {
  uint32_t DelaiEditabiliteDoubleClicMultilignes = 160;
  bool CheckCtrlOngletsEtAffichagesActivate = false;
};
QL_CHAMPS(TypeOptionsLibrairiesGuiQuorlin, DelaiEditabiliteDoubleClicMultilignes,
          CheckCtrlOngletsEtAffichagesActivate)

struct TypeOptionsLibrairiesServiceWeb {
  bool ValiderRequetes = false;
  bool ValiderReponses = false;
};
QL_CHAMPS(TypeOptionsLibrairiesServiceWeb, ValiderRequetes, ValiderReponses)

struct TypeOptionsLibrairiesGestionThemesVCL {
  bool themeactif = true;
  bool chargementdepuisfichier = false;
  String fichier;  // read only with chargementdepuisfichier
  bool ModeSombre = false;
};
QL_CHAMPS(TypeOptionsLibrairiesGestionThemesVCL, themeactif, chargementdepuisfichier, fichier, ModeSombre)

struct TypeOptionsLibrairiesSuggestionSaisieFormatRNVP {
  bool Afficher = true;
};
QL_CHAMPS(TypeOptionsLibrairiesSuggestionSaisieFormatRNVP, Afficher)

struct TypeOptionsLibrairiesGestionDeconnexions {
  bool ActiverTraces = false;  // read at start-up only
};
QL_CHAMPS(TypeOptionsLibrairiesGestionDeconnexions, ActiverTraces)

// The resource library of the translated texts: its download from the
// update server (bytes, ms, and a PEM file of the authorities trusted for it
// instead of the system's), and what reading it may inflate (bytes per
// entry, bytes for the whole library, and output per compressed byte).
struct TypeOptionsLibrairiesRessources {
  uint32_t TailleMaxTelechargement = 64 * 1024 * 1024;
  uint32_t DelaiTelechargement = 30000;
  String AutoritesCertification;
  uint32_t TailleMaxEntree = 64 * 1024 * 1024;
  uint32_t TailleMaxTotale = 256 * 1024 * 1024;
  uint32_t RapportCompressionMax = 200;
};
QL_CHAMPS(TypeOptionsLibrairiesRessources, TailleMaxTelechargement, DelaiTelechargement, AutoritesCertification,
          TailleMaxEntree, TailleMaxTotale, RapportCompressionMax)

struct TypeOptionsLibrairies {
  static constexpr const char16_t* DeclNomOptions = u"Options Librairies";

  bool debug = false;
  TypeOptionsLibrairiesTrace trace;
  TypeOptionsLibrairiesXi xi;
  TypeOptionsLibrairiesAssertions assertions;
  TypeOptionsLibrairiesNetbase netbase;
  TypeOptionsLibrairiesDatabase database;
  TypeOptionsLibrairiesResultatBase resultatbase;
  TypeOptionsLibrairiesServeurHttp serveurhttp;
  TypeOptionsLibrairiesReseau reseau;
  TypeOptionsLibrairiesInterlocuteur Interlocuteur;
  TypeOptionsLibrairiesGestionTransfertFlux GestionTransfertFlux;
  TypeOptionsLibrairiesGuiQuorlin GuiQuorlin;
  TypeOptionsLibrairiesServiceWeb ServiceWeb;
  bool ComparaisonsParIcu = true;  // read at start-up only
  bool TolererInenxistenceJetonLogin = false;
  bool AffichagesToujoursVisibles = false;
  bool EspionStructureQuorlin = false;
  int32_t TempsRalentissementArretServiceWindows = 0;
  TypeOptionsLibrairiesGestionThemesVCL GestionThemesVCL;
  TypeOptionsLibrairiesSuggestionSaisieFormatRNVP SuggestionSaisieFormatRNVP;
  bool AutoriserParseurListeAutomatique = true;
  bool ForcerParseurListeAutomatique = false;
  TypeOptionsLibrairiesGestionDeconnexions GestionDeconnexions;
  bool DemarrerSurPlusPetitEcran = false;
  int32_t LimiteBlocsRangeurOnglets = 3000;
  TypeOptionsLibrairiesRessources ressources;
};
QL_CHAMPS(TypeOptionsLibrairies, debug, trace, xi, assertions, netbase, database, resultatbase,
          serveurhttp, reseau, Interlocuteur, GestionTransfertFlux, GuiQuorlin, ServiceWeb,
          ComparaisonsParIcu, TolererInenxistenceJetonLogin, AffichagesToujoursVisibles,
          EspionStructureQuorlin, TempsRalentissementArretServiceWindows, GestionThemesVCL,
          SuggestionSaisieFormatRNVP, AutoriserParseurListeAutomatique,
          ForcerParseurListeAutomatique, GestionDeconnexions, DemarrerSurPlusPetitEcran,
          LimiteBlocsRangeurOnglets, ressources)

// The defaults, and the process-wide record (which starts with them).
extern const TypeOptionsLibrairies OptionsLibrairiesParDefaut;
extern TypeOptionsLibrairies OptionsLibrairies;

} // namespace Quorlin
