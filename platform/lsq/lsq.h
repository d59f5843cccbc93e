/*  The least-squares library, as the program calls it (C linkage).
 *
 *  Our stand-in for the maker's least-squares library, written from what the
 *  program relies on. Two operations:
 *
 *    solve_LLS   a weighted linear least-squares fit of observation rows.
 *                Mode LLS_AFFINE_2D (0x120001), the only mode: the
 *                6-parameter plane affine transformation
 *                    u = c0 x + c1 y + c2,   v = c3 x + c4 y + c5
 *                from design coordinates (x, y) to plane coordinates (u, v).
 *    invert_SM   the inverse of a square matrix.
 *
 *  Rules the callers rely on:
 *    1. Status words of facility 0x885; success is exactly LSQ_S_SUCCESS
 *       (0x8858009), written on success, so a caller that preset it finds it
 *       unchanged. Every failure is an even code of the list below and
 *       allocates nothing.
 *    2. Results are allocated with the C runtime's malloc; the caller
 *       releases them with free. On failure the result pointer is null.
 *    3. The fit works on the design coordinates less their mean and divided
 *       by their largest deviation from it, and on the plane coordinates less
 *       their mean, then solves each of u and v by Householder QR of the
 *       weighted n x 3 design: design coordinates up to 2^31 lose nothing
 *       to the size of their values.
 *    4. Rank deficiency is a failure (LSQ_E_RANK): design points that
 *       coincide or lie on one line, judged by the ratio of the smaller to
 *       the larger singular value of the centred points, below
 *       LSQ_RANK_RATIO.
 *    5. Each row's standard deviations (the weight factors 1/sqrt(w)) divide
 *       its equations; they must be finite and positive.
 *    6. Residuals are written into every row, the keyed value less the
 *       fitted one, in plane units, not divided by the standard deviation.
 *    7. Everything the library writes is finite, or the call fails with
 *       LSQ_E_NOT_FINITE and the coefficients are not handed out.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/status.h"

inline constexpr std::uint32_t LSQ_FACILITY = 0x885;
inline constexpr qor_status LSQ_S_SUCCESS = qor_make_code(LSQ_FACILITY, 1, 1);
inline constexpr qor_status LSQ_E_ARG = qor_make_code(LSQ_FACILITY, 2, 2);        // a null argument
inline constexpr qor_status LSQ_E_MODE = qor_make_code(LSQ_FACILITY, 3, 2);       // unknown mode
inline constexpr qor_status LSQ_E_COUNT = qor_make_code(LSQ_FACILITY, 4, 2);      // too few rows
inline constexpr qor_status LSQ_E_ROW = qor_make_code(LSQ_FACILITY, 5, 2);        // a malformed row
inline constexpr qor_status LSQ_E_RANK = qor_make_code(LSQ_FACILITY, 6, 2);       // rank deficient
inline constexpr qor_status LSQ_E_NOT_FINITE = qor_make_code(LSQ_FACILITY, 7, 2);  // a result is not finite
inline constexpr qor_status LSQ_E_MEMORY = qor_make_code(LSQ_FACILITY, 8, 2);
inline constexpr qor_status LSQ_E_SINGULAR = qor_make_code(LSQ_FACILITY, 9, 2);   // invert_SM
inline constexpr qor_status LSQ_E_ORDER = qor_make_code(LSQ_FACILITY, 10, 2);     // invert_SM

static_assert(LSQ_S_SUCCESS == 0x8858009u);

inline constexpr std::int32_t LLS_AFFINE_2D = 0x120001;
inline constexpr double LSQ_RANK_RATIO = 1e-10;
inline constexpr std::int32_t LSQ_ORDER_MAX = 64;  // of invert_SM

// One observation row of solve_LLS: 264 bytes, a wire format between the
// program and the library. Bytes not named are not read.
struct lls_row {
  double x;               // 0: design x
  double y;               // 8: design y
  unsigned char reserved_16[8];
  double u;               // 24: observed plane u
  double v;               // 32: observed plane v
  unsigned char reserved_40[8];
  double zero_48;         // 48: 0 (not read in mode LLS_AFFINE_2D)
  double zero_56;         // 56: 0 (not read in mode LLS_AFFINE_2D)
  unsigned char reserved_64[8];
  double sigma_u;         // 72: standard deviation of u, 1/sqrt(weight)
  double sigma_v;         // 80: standard deviation of v
  unsigned char reserved_88[8];
  double res_u;           // 96: written: residual of u, keyed less fitted
  double res_v;           // 104: written: residual of v
  unsigned char reserved_112[144];
  std::int32_t one;       // 256: 1 (any other value: LSQ_E_ROW)
  unsigned char reserved_260[4];
};
static_assert(sizeof(lls_row) == 264);
static_assert(offsetof(lls_row, x) == 0 && offsetof(lls_row, y) == 8 &&
              offsetof(lls_row, u) == 24 && offsetof(lls_row, v) == 32 &&
              offsetof(lls_row, zero_48) == 48 && offsetof(lls_row, zero_56) == 56 &&
              offsetof(lls_row, sigma_u) == 72 && offsetof(lls_row, sigma_v) == 80 &&
              offsetof(lls_row, res_u) == 96 && offsetof(lls_row, res_v) == 104 &&
              offsetof(lls_row, one) == 256);

extern "C" {

// Fits count rows (at least 3) in mode LLS_AFFINE_2D. On success
// *coefficients is a new array of six doubles c0..c5 (free), the residuals
// are in the rows, *sigma0 is the standard deviation of unit weight
// sqrt(sum of squared weighted residuals / redundancy) in plane units (0
// without redundancy) and *redundancy is 2 count - 6; either may be null.
// Status: LSQ_S_SUCCESS, LSQ_E_ARG, LSQ_E_MODE, LSQ_E_COUNT, LSQ_E_ROW,
// LSQ_E_RANK, LSQ_E_NOT_FINITE, LSQ_E_MEMORY; rows are left unchanged on
// failure.
void solve_LLS(lls_row* rows, std::int16_t count, std::int32_t mode, double** coefficients,
               double* sigma0, std::int32_t* redundancy, qor_status* status);

// The inverse of the order x order matrix given row by row: a new array of
// order * order doubles, row by row (free), or null. Gauss-Jordan with
// partial pivoting; a pivot below order * 2^-52 times the matrix's largest
// row sum is singular. Status: LSQ_S_SUCCESS, LSQ_E_ARG, LSQ_E_ORDER (order
// outside 1..LSQ_ORDER_MAX), LSQ_E_SINGULAR, LSQ_E_NOT_FINITE (in the matrix
// or the result), LSQ_E_MEMORY.
double* invert_SM(const double* matrix, std::int32_t order, qor_status* status);

}  // extern "C"
