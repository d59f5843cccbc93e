/*  qor_make_seeds: writes the four seed files from the system's own records,
 *  or the design files of the start-up transcripts.
 *
 *    qor_make_seeds QORDIR SEED_2D SEED_3D OUT_FOLDER
 *    qor_make_seeds --fixtures QORDIR FIXTURE_FOLDER OUT_FOLDER
 *
 *  QORDIR gives the units tables and catalogues; SEED_2D and SEED_3D are the
 *  2-D and 3-D design files the seeds are copies of; OUT_FOLDER receives
 *  seed.npj, seed.prj, seedz.npj and seedz.prj. The shipped files are
 *  qordir/cfg/seed*: rebuild them with the target seed_files.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/live_records.h"
#include "model/uom.h"
#include "platform/pf/pf.h"
#include "storage/seeds/seed_records.h"

int main(int argc, char** argv) {
  const bool fixtures = argc == 5 && std::string(argv[1]) == "--fixtures";
  if (argc != 5 && !(fixtures && argc == 5)) {
    std::fprintf(stderr,
                 "usage: qor_make_seeds QORDIR SEED_2D SEED_3D OUT_FOLDER\n"
                 "       qor_make_seeds --fixtures QORDIR FIXTURE_FOLDER OUT_FOLDER\n");
    return 2;
  }
  if (fixtures) ++argv;  // QORDIR, FIXTURE_FOLDER, OUT_FOLDER from argv[1]
  ::setenv("QORDIR", argv[1], 1);
  TAB7K3_PF_init();
  static uom_rec units;
  qor_status st = 0;
  QORload_uom_tables_from((std::string(argv[1]) + "/cfg").c_str(), &units, &st);
  if (!qor_ok(st)) {
    std::fprintf(stderr, "qor_make_seeds: units tables: %s\n", QORuom_load_error());
    return 1;
  }
  QORunits = &units;
  if (fixtures) {
    QORwrite_live_fixtures(argv[2], argv[3], &st);
    if (!qor_ok(st)) {
      std::fprintf(stderr, "qor_make_seeds: fixtures: status 0x%x\n", static_cast<unsigned>(st));
      return 1;
    }
    return 0;
  }
  struct Seed {
    const char* name;
    const char* design;
    bool geographic;
  };
  const Seed seeds[] = {
      {"seed.npj", argv[2], true},
      {"seed.prj", argv[2], false},
      {"seedz.npj", argv[3], true},
      {"seedz.prj", argv[3], false},
  };
  for (const auto& s : seeds) {
    const std::string out = std::string(argv[4]) + "/" + s.name;
    QORwrite_seed_file(s.design, s.geographic, out.c_str(), &st);
    if (!qor_ok(st)) {
      std::fprintf(stderr, "qor_make_seeds: %s: status 0x%x\n", out.c_str(), static_cast<unsigned>(st));
      return 1;
    }
    std::printf("%s\n", out.c_str());
  }
  return 0;
}
