#pragma once

#include "runtime/value/value.h"

#include <QString>

// The built-in functions the system's scripts call, with their legacy semantics:
// - a null argument gives a null result (of the function's result type), except in IsNull,
//   IsNumber, IsDate, IsTime and SetNull;
// - text that is not a number converts to 0, text that is not a date to 1900-01-01;
// - positions are 1-based, and a position that is not found is 0;
// - number/text conversions follow the fixed regional settings (decimal comma).
// Every function takes and returns rt::Value so that the expression engine and the system's
// code share one implementation; read the result with toString(), toLong()... as needed.
namespace rt {

// ---- conversions -------------------------------------------------------------------------

// Text of a value: numbers as plain digits with the regional decimal comma and no thousands
// separator, dates "dd/mm/yyyy", datetimes "dd/mm/yyyy hh:mm:ss", times "hh:mm:ss".
Value String(const Value &v);
// Text of a value under a display format (see format.h); an empty format is String(v).
Value String(const Value &v, const Value &format);
// Whole numbers: a fraction rounds half away from zero (as an assignment does); out of range clamps.
Value Long(const Value &v);      // 32-bit
Value Integer(const Value &v);   // 16-bit
Value Dec(const Value &v);       // exact decimal
Value Double(const Value &v);
Value Date(const Value &v);      // from text ("dd/mm/yyyy" or ISO) or from a datetime
Value Date(const Value &year, const Value &month, const Value &day);
Value DateTime(const Value &v);  // from text or from a date (midnight)
Value DateTime(const Value &date, const Value &time);
Value Time(const Value &v);      // from text ("hh:mm:ss" or "hh:mm") or from a datetime
Value Time(const Value &hour, const Value &minute, const Value &second);
Value Today();                   // a date
Value Now();                     // a time of day
Value Char(const Value &code);   // the character with that code, as text
Value Asc(const Value &s);       // the code of the first character; 0 for ""

// ---- text --------------------------------------------------------------------------------

Value Len(const Value &s);
Value Pos(const Value &s, const Value &sub);
Value Pos(const Value &s, const Value &sub, const Value &start);
// Last occurrence of sub in s; with searchLength, only the first searchLength characters of s
// are searched.
Value LastPos(const Value &s, const Value &sub);
Value LastPos(const Value &s, const Value &sub, const Value &searchLength);
Value Mid(const Value &s, const Value &start);
Value Mid(const Value &s, const Value &start, const Value &length);
Value Left(const Value &s, const Value &n);
Value Right(const Value &s, const Value &n);
Value Trim(const Value &s);       // spaces only; tabs and line breaks stay
Value LeftTrim(const Value &s);
Value RightTrim(const Value &s);
Value Upper(const Value &s);
Value Lower(const Value &s);
Value WordCap(const Value &s);    // first letter of each word upper case, the rest lower case
// s with n characters from start replaced by replacement (n = 0 inserts; a start past the end
// appends).
Value Replace(const Value &s, const Value &start, const Value &n, const Value &replacement);
Value Fill(const Value &chars, const Value &n);   // chars repeated to exactly n characters
Value Space(const Value &n);
Value Reverse(const Value &s);
// The legacy pattern language: ^ $ . [set] [^set] [a-z] * + ? and \ to quote the next
// character. An invalid pattern matches nothing.
Value Match(const Value &s, const Value &pattern);

// ---- tests and nulls ---------------------------------------------------------------------

Value IsNumber(const Value &s);   // false for null
Value IsDate(const Value &s);     // false for null; a real calendar date (no 31/02)
Value IsTime(const Value &s);
Value IsNull(const Value &v);
// Makes target null, keeping its type; returns 1 like the legacy function.
Value SetNull(Value &target);

// ---- numbers -----------------------------------------------------------------------------

Value Abs(const Value &x);
Value Sign(const Value &x);               // -1, 0 or 1
Value Truncate(const Value &x, const Value &places);
Value Round(const Value &x, const Value &places);   // half away from zero
Value Ceiling(const Value &x);
Value Int(const Value &x);                // largest whole number not above x
Value Mod(const Value &x, const Value &y);           // sign of x; null when y is 0
Value Max(const Value &a, const Value &b);
Value Min(const Value &a, const Value &b);
Value Sqrt(const Value &x);               // null for a negative x
Value RGB(const Value &red, const Value &green, const Value &blue);   // 0x00BBGGRR

// ---- dates and times ---------------------------------------------------------------------

Value Year(const Value &d);
Value Month(const Value &d);
Value Day(const Value &d);
Value DayNumber(const Value &d);          // 1 Sunday .. 7 Saturday
Value DayName(const Value &d);            // Spanish day name, "Domingo" .. "Sábado"
Value Hour(const Value &t);
Value Minute(const Value &t);
Value Second(const Value &t);
Value DaysAfter(const Value &from, const Value &to);
Value RelativeDate(const Value &d, const Value &days);
Value SecondsAfter(const Value &from, const Value &to);
Value RelativeTime(const Value &t, const Value &seconds);

} // namespace rt
