// Test helpers: the shipped units tables as the live tables.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "model/live_records.h"
#include "model/uom.h"

// Loads qordir/cfg once and points QORunits at it for the life of the object.
struct shipped_units {
  shipped_units() : saved(QORunits) {
    static uom_rec rec = [] {
      uom_rec r{};
      qor_status st = 0;
      QORload_uom_tables_from((std::string(QOR_TEST_QORDIR) + "/cfg").c_str(), &r, &st);
      EXPECT_EQ(st, QOR_S_SUCCESS) << QORuom_load_error();
      return r;
    }();
    QORunits = &rec;
  }
  ~shipped_units() { QORunits = saved; }
  shipped_units(const shipped_units&) = delete;
  shipped_units& operator=(const shipped_units&) = delete;
  uom_rec* saved;
};

// A linear factor of the shipped tables by name.
inline double lin_factor(const char* name) {
  char buf[UOM_NAME_SIZE] = {};
  std::strncpy(buf, name, UOM_NAME_SIZE - 1);
  std::int16_t index = 0;
  double f = 0.0;
  qor_status st = 0;
  QORfind_lin_unit(UOM_BY_NAME, &index, buf, &f, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << name;
  return f;
}
