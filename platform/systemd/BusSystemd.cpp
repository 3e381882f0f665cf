/*
 * Drives systemd through blocking sd-bus calls, on one connection per TBusSystemd. The constructor
 * opens it and keeps a failure in FErreurOuverture, which the operations test first and return
 * unchanged. A manager call then holds its reply and error in a BusSystemdMessages, copies the
 * error text to FDerniereErreur and answers 0 for any success. The mutex covers the shared address
 * alone, and a changed address affects only the objects built afterwards.
 */
#include "platform/systemd/BusSystemd.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

namespace Quorlin {

namespace {

constexpr const char* BusSystemdService = "org.freedesktop.systemd1";
constexpr const char* BusSystemdChemin = "/org/freedesktop/systemd1";
constexpr const char* BusSystemdGestionnaire = "org.freedesktop.systemd1.Manager";
constexpr const char* BusSystemdInterfaceUnite = "org.freedesktop.systemd1.Unit";
constexpr const char* BusSystemdInterfaceService = "org.freedesktop.systemd1.Service";

std::mutex GBusSystemdVerrou;
std::string GBusSystemdAdresse;

// Frees what sd-bus handed over, whatever the way out.
struct BusSystemdMessages {
  sd_bus_error Erreur = SD_BUS_ERROR_NULL;
  sd_bus_message* Reponse = nullptr;
  // sd-bus accepts an unset error and a null reply here, so a call that failed before any answer
  // needs no special case.
  ~BusSystemdMessages() {
    sd_bus_error_free(&Erreur);
    sd_bus_message_unref(Reponse);
  }
  String Message() const { return Erreur.message ? U(Erreur.message) : String(); }
};

} // namespace

void DefinirAdresseBusSystemd(const String& AAdresse) {
  std::lock_guard<std::mutex> verrou(GBusSystemdVerrou);
  GBusSystemdAdresse = U8(AAdresse);
}

String AdresseBusSystemd() {
  {
    std::lock_guard<std::mutex> verrou(GBusSystemdVerrou);
    if (!GBusSystemdAdresse.empty()) return U(GBusSystemdAdresse);
  }
  const char* systeme = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  return systeme && *systeme ? U(systeme) : String(u"unix:path=/run/dbus/system_bus_socket");
}

TBusSystemd::TBusSystemd() {
  // Copied under the lock, so that the connection is made without holding it.
  std::string adresse;
  {
    std::lock_guard<std::mutex> verrou(GBusSystemdVerrou);
    adresse = GBusSystemdAdresse;
  }
  if (adresse.empty()) {
    FErreurOuverture = sd_bus_open_system(&FBus);
  } else {
    FErreurOuverture = sd_bus_new(&FBus);
    if (FErreurOuverture >= 0) FErreurOuverture = sd_bus_set_address(FBus, adresse.c_str());
    // Must come before the start: it makes sd-bus send the Hello that a message bus expects before
    // any other call.
    if (FErreurOuverture >= 0) FErreurOuverture = sd_bus_set_bus_client(FBus, 1);
    if (FErreurOuverture >= 0) FErreurOuverture = sd_bus_start(FBus);
  }
  // A success may be positive; callers of Ouverture see only 0 or a negative errno.
  if (FErreurOuverture > 0) FErreurOuverture = 0;
}

// Accepts the null left by a failed opening.
TBusSystemd::~TBusSystemd() { sd_bus_flush_close_unref(FBus); }

int TBusSystemd::Recharger() {
  if (FErreurOuverture < 0) return FErreurOuverture;
  BusSystemdMessages m;
  const int r = sd_bus_call_method(FBus, BusSystemdService, BusSystemdChemin, BusSystemdGestionnaire, "Reload",
                                   &m.Erreur, &m.Reponse, "");
  FDerniereErreur = m.Message();
  return r < 0 ? r : 0;
}

int TBusSystemd::DemarrerUnite(const String& ANom) {
  if (FErreurOuverture < 0) return FErreurOuverture;
  BusSystemdMessages m;
  // The answer comes once the job is queued, not once the unit runs, so 0 says nothing of how the
  // start ends. With "replace", the job supersedes a conflicting one still queued.
  const int r = sd_bus_call_method(FBus, BusSystemdService, BusSystemdChemin, BusSystemdGestionnaire, "StartUnit",
                                   &m.Erreur, &m.Reponse, "ss", U8(ANom).c_str(), "replace");
  FDerniereErreur = m.Message();
  return r < 0 ? r : 0;
}

int TBusSystemd::ArreterUnite(const String& ANom) {
  if (FErreurOuverture < 0) return FErreurOuverture;
  BusSystemdMessages m;
  // As for a start, the unit may still be stopping when this returns.
  const int r = sd_bus_call_method(FBus, BusSystemdService, BusSystemdChemin, BusSystemdGestionnaire, "StopUnit",
                                   &m.Erreur, &m.Reponse, "ss", U8(ANom).c_str(), "replace");
  FDerniereErreur = m.Message();
  return r < 0 ? r : 0;
}

int TBusSystemd::ListerUnites(std::vector<TypeUniteListee>& AUnites) {
  AUnites.clear();
  if (FErreurOuverture < 0) return FErreurOuverture;
  BusSystemdMessages m;
  int r = sd_bus_call_method(FBus, BusSystemdService, BusSystemdChemin, BusSystemdGestionnaire, "ListUnits",
                             &m.Erreur, &m.Reponse, "");
  FDerniereErreur = m.Message();
  if (r < 0) return r;
  r = sd_bus_message_enter_container(m.Reponse, SD_BUS_TYPE_ARRAY, "(ssssssouso)");
  if (r < 0) return r;
  for (;;) {
    const char *nom, *description, *charge, *actif, *sous, *suivi, *chemin, *genreTache, *cheminTache;
    uint32_t tache = 0;
    // Reads one unit per turn, and 0 marks the end of the array. The texts point into the reply,
    // which m frees, hence their conversion to String within the loop. After a read error, AUnites
    // keeps the units already added.
    r = sd_bus_message_read(m.Reponse, "(ssssssouso)", &nom, &description, &charge, &actif, &sous, &suivi, &chemin,
                            &tache, &genreTache, &cheminTache);
    if (r < 0) return r;
    if (r == 0) break;
    AUnites.push_back({U(nom), U(description), U(charge), U(actif)});
  }
  return 0;
}

int TBusSystemd::LireEtatUnite(const String& ANom, TypeEtatUnite& AEtat) {
  AEtat = TypeEtatUnite();
  if (FErreurOuverture < 0) return FErreurOuverture;
  std::string chemin;
  {
    BusSystemdMessages m;
    // LoadUnit also finds units installed but never started.
    int r = sd_bus_call_method(FBus, BusSystemdService, BusSystemdChemin, BusSystemdGestionnaire, "LoadUnit",
                               &m.Erreur, &m.Reponse, "s", U8(ANom).c_str());
    FDerniereErreur = m.Message();
    // The name is tested while m still owns the error: an unknown unit becomes -ENOENT, other
    // failures keep their own code.
    if (r < 0) return sd_bus_error_has_name(&m.Erreur, "org.freedesktop.systemd1.NoSuchUnit") ? -ENOENT : r;
    const char* lu = nullptr;
    r = sd_bus_message_read(m.Reponse, "o", &lu);
    if (r < 0) return r;
    // Copied because lu points into the reply, released at the end of this block, while the
    // readers below still need the path.
    chemin = lu;
  }
  auto lireTexte = [&](const char* AInterface, const char* APropriete, String& AValeur) {
    sd_bus_error erreur = SD_BUS_ERROR_NULL;
    char* valeur = nullptr;
    const int r = sd_bus_get_property_string(FBus, BusSystemdService, chemin.c_str(), AInterface, APropriete,
                                             &erreur, &valeur);
    sd_bus_error_free(&erreur);
    // On success valeur is a fresh allocation, ours to free; on failure the field keeps its
    // default.
    if (r >= 0) AValeur = U(valeur);
    free(valeur);
    return r;
  };
  // AType fixes how many bytes are written through AValeur: 'i' needs an int32_t, 't' a uint64_t.
  auto lireNombre = [&](const char* APropriete, char AType, void* AValeur) {
    sd_bus_error erreur = SD_BUS_ERROR_NULL;
    const int r = sd_bus_get_property_trivial(FBus, BusSystemdService, chemin.c_str(), BusSystemdInterfaceService,
                                              APropriete, &erreur, AType, AValeur);
    sd_bus_error_free(&erreur);
    return r;
  };
  // ActiveState is the one property whose failure ends the call; the later reads drop their errors
  // and leave the defaults, such as 0 for a delay.
  const int r = lireTexte(BusSystemdInterfaceUnite, "ActiveState", AEtat.EtatActif);
  if (r < 0) return r;
  lireTexte(BusSystemdInterfaceUnite, "LoadState", AEtat.EtatCharge);
  // LoadUnit can answer with an object even for a name that has no unit file; LoadState tells, and
  // the caller gets the same -ENOENT as above.
  if (AEtat.EtatCharge == u"not-found") return -ENOENT;
  // What a service adds; a unit of another kind has none of it.
  lireNombre("ExecMainStatus", 'i', &AEtat.StatutSortie);
  lireTexte(BusSystemdInterfaceService, "StatusText", AEtat.TexteStatut);
  lireNombre("TimeoutStartUSec", 't', &AEtat.DelaiDemarrageUs);
  lireNombre("TimeoutStopUSec", 't', &AEtat.DelaiArretUs);
  return 0;
}

} // namespace Quorlin
