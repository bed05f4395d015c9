#pragma once
// Level conversions used when traces and power readings are shown in units
// other than dBm. Levels in dBm, voltages in volts across 50 ohms, powers in
// watts. Stateless. A reference of 0 and a logarithm of 0 or less give
// finite values, so that "inf" and "nan" cannot reach a command, a file or
// a message box from them.
namespace KVXBas {

// The amplitude (voltage) ratio of two levels a and b in percent.
double VoltageRatioPercent(double a, double b);

// 10 to the power x / 10.
double DbToLinear(double x);

// The level of a voltage: 20 log10(v) - 10 log10(50) + 30.
double VoltToDbm(double v);

// The level of a power: 10 log10(p) + 30.
double WattToDbm(double p);

// a * 100 / b; 0 when b is 0.
double Percent(double a, double b);

// The decimal logarithm; -400 for 0 and for negative values or NaN, the
// floor that stands for "no signal".
double Log10(double x);

}  // namespace KVXBas
