/*
 * Presets the Spanish speller as the job's one bound service and passes library unload to
 * Hunspell.
 */
#include "plugin/UJobServices.h"

#include "spelling/UHunSpellLib.h"
#include "spelling/USpellerSpanish.h"

IKVSpellerRef CreateJobSpeller() { return std::make_shared<TSpellerSpanish>(); }

void ReleaseSpellingLibrary() { UnloadHunspellLibrary(); }

TJobServices PortableJobServices() {
  TJobServices services;
  services.CreateSpeller = &CreateJobSpeller;
  return services;
}
