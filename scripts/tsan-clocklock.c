// Preloaded in the ThreadSanitizer run.  Its run time does not intercept
// pthread_mutex_clocklock, which libstdc++'s timed mutexes use, so it never
// sees those locks taken and reports their release as an unlock of an
// unlocked mutex.  Forwarding to the intercepted pthread_mutex_timedlock, on
// the real-time clock, lets it see them.
#define _GNU_SOURCE
#include <pthread.h>
#include <time.h>

int pthread_mutex_clocklock(pthread_mutex_t* AMutex, clockid_t AHorloge, const struct timespec* ALimite) {
  if (AHorloge == CLOCK_REALTIME) return pthread_mutex_timedlock(AMutex, ALimite);
  struct timespec maintenant, limite;
  clock_gettime(AHorloge, &maintenant);
  long long reste = (long long)(ALimite->tv_sec - maintenant.tv_sec) * 1000000000LL +
                    (ALimite->tv_nsec - maintenant.tv_nsec);
  if (reste < 0) reste = 0;
  clock_gettime(CLOCK_REALTIME, &limite);
  const long long ns = limite.tv_nsec + reste % 1000000000LL;
  limite.tv_sec += (time_t)(reste / 1000000000LL + ns / 1000000000LL);
  limite.tv_nsec = (long)(ns % 1000000000LL);
  return pthread_mutex_timedlock(AMutex, &limite);
}
