/* Hand-written FMI 2.0 Co-Simulation units for vmmsim's tests, one per KIND, each with the
 * variables of its modelDescription.xml (written by vmmsim_test.py):
 *   integrator   y += u * dt (Real u, Real y)
 *   passthrough  y = u as it was set (Real u, Real y)
 *   error5       a pass-through whose fifth fmi2DoStep returns fmi2Error, with a message
 *   logging      a pass-through that logs each step
 *   typed        r2 = 2 r, i2 = i + 1, b2 = !b (Real, Integer, Boolean)
 *   lacking      an integrator without fmi2DoStep */
#include <stddef.h>
#include <stdlib.h>

typedef void* Component;
typedef void (*Logger)(void*, const char*, int, const char*, const char*, ...);
typedef struct {
  Logger logger;
  void* (*allocate)(size_t, size_t);
  void (*release)(void*);
  void (*stepFinished)(void*, int);
  void* environment;
} Callbacks;

typedef struct {
  const Callbacks* callbacks;
  double real[4];
  int integer[4];
  int boolean[4];
  int steps;
} Unit;

#define EXPORT __attribute__((visibility("default")))

EXPORT Component fmi2Instantiate(const char* name, int type, const char* guid, const char* uri,
                                 const Callbacks* callbacks, int visible, int logging) {
  (void)name, (void)guid, (void)uri, (void)visible, (void)logging;
  if (type != 1) return NULL;
  Unit* unit = callbacks->allocate(1, sizeof(Unit));
  unit->callbacks = callbacks;
  return unit;
}
EXPORT void fmi2FreeInstance(Component c) {
  Unit* unit = c;
  unit->callbacks->release(unit);
}
EXPORT int fmi2SetupExperiment(Component c, int td, double t, double start, int sd, double stop) {
  (void)c, (void)td, (void)t, (void)start, (void)sd, (void)stop;
  return 0;
}
EXPORT int fmi2EnterInitializationMode(Component c) { return c == NULL ? 3 : 0; }
EXPORT int fmi2ExitInitializationMode(Component c) { return c == NULL ? 3 : 0; }
EXPORT int fmi2Terminate(Component c) { return c == NULL ? 3 : 0; }

#define ACCESS(name, type, field, direction)                                            \
  EXPORT int name(Component c, const unsigned vr[], size_t n, direction type value[]) { \
    Unit* unit = c;                                                                     \
    for (size_t i = 0; i < n; ++i) {                                                    \
      if (vr[i] > 3) return 3;                                                          \
      COPY(unit->field[vr[i]], value[i]);                                               \
    }                                                                                   \
    return 0;                                                                           \
  }
#define COPY(place, value) value = place
ACCESS(fmi2GetReal, double, real, )
ACCESS(fmi2GetInteger, int, integer, )
ACCESS(fmi2GetBoolean, int, boolean, )
#undef COPY
#define COPY(place, value) place = value
ACCESS(fmi2SetReal, double, real, const)
ACCESS(fmi2SetInteger, int, integer, const)
ACCESS(fmi2SetBoolean, int, boolean, const)

#ifndef LACKING
EXPORT int fmi2DoStep(Component c, double time, double step, int noPrior) {
  Unit* unit = c;
  (void)noPrior;
  ++unit->steps;
#if defined(INTEGRATOR)
  (void)time;
  unit->real[1] += unit->real[0] * step;
#elif defined(TYPED)
  (void)time, (void)step;
  unit->real[1] = 2 * unit->real[0];
  unit->integer[1] = unit->integer[0] + 1;
  unit->boolean[1] = !unit->boolean[0];
#else
  (void)step;
  unit->real[1] = unit->real[0];
#endif
#if defined(ERROR5)
  if (unit->steps == 5) {
    unit->callbacks->logger(unit->callbacks->environment, "error5", 3, "logStatusError",
                            "the shaft broke at t = %g", time);
    return 3;
  }
#endif
#if defined(LOGGING)
  unit->callbacks->logger(unit->callbacks->environment, "logging", 0, "logAll", "step %d to %g",
                          unit->steps, time + step);
#endif
  return 0;
}
#endif
