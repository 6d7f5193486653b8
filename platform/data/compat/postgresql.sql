-- Objects that Oracle-dialect statements need on PostgreSQL. Idempotent.
-- Statements are separated by a line holding only a slash.
CREATE SCHEMA IF NOT EXISTS ora
/
CREATE TABLE IF NOT EXISTS public.dual (dummy varchar(1) NOT NULL)
/
INSERT INTO public.dual (dummy) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM public.dual)
/
-- Oracle: whole months when both days are equal or both are month ends; otherwise the
-- rest on a 31-day month, time of day included.
CREATE OR REPLACE FUNCTION ora.months_between(d1 timestamp, d2 timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT ((extract(year FROM d1) - extract(year FROM d2)) * 12
        + extract(month FROM d1) - extract(month FROM d2))::numeric
     + CASE WHEN extract(day FROM d1) = extract(day FROM d2)
              OR (d1::date = (date_trunc('month', d1) + interval '1 month' - interval '1 day')::date
                  AND d2::date = (date_trunc('month', d2) + interval '1 month' - interval '1 day')::date)
            THEN 0::numeric
            ELSE ((extract(day FROM d1) - extract(day FROM d2))::numeric
                  + (extract(epoch FROM d1::time) - extract(epoch FROM d2::time))::numeric / 86400) / 31
       END
$$
/
CREATE OR REPLACE FUNCTION ora.trunc(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT date_trunc('day', d) $$
/
CREATE OR REPLACE FUNCTION ora.trunc(d timestamp, fmt text) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    CASE upper(btrim(fmt))
    WHEN 'DD', 'DDD', 'J' THEN RETURN date_trunc('day', d);
    WHEN 'MM', 'MON', 'MONTH', 'RM' THEN RETURN date_trunc('month', d);
    WHEN 'YYYY', 'YYY', 'YY', 'Y', 'YEAR', 'SYYYY', 'SYEAR', 'RRRR', 'RR' THEN RETURN date_trunc('year', d);
    WHEN 'Q' THEN RETURN date_trunc('quarter', d);
    WHEN 'HH', 'HH12', 'HH24' THEN RETURN date_trunc('hour', d);
    WHEN 'MI' THEN RETURN date_trunc('minute', d);
    WHEN 'IW' THEN RETURN date_trunc('week', d);
    WHEN 'D', 'DY', 'DAY' THEN RETURN date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day';
    ELSE RAISE EXCEPTION 'bad date format for TRUNC: %', fmt;
    END CASE;
END
$$
/
CREATE OR REPLACE FUNCTION ora.trunc(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(n) $$
/
CREATE OR REPLACE FUNCTION ora.trunc(n numeric, places integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(n, places) $$
/
CREATE OR REPLACE FUNCTION ora.trunc(n double precision) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.trunc(n) $$
/
CREATE OR REPLACE FUNCTION ora.trunc(n integer) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n $$
/
CREATE OR REPLACE FUNCTION ora.trunc(n bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n $$
/
-- A bound value or a literal handed straight to TRUNC has no type for the server: Oracle
-- code does that with dates.
CREATE OR REPLACE FUNCTION ora.trunc(d text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT date_trunc('day', d::timestamp) $$
/
CREATE OR REPLACE FUNCTION ora.trunc(d text, fmt text) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ora.trunc(d::timestamp, fmt) $$
/
-- TO_CHAR with a model: the built-in follows Oracle's models; these overloads only add a
-- choice for untyped values (text holding a date or a number).
CREATE OR REPLACE FUNCTION ora.to_char(n numeric, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(n, fmt) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(n double precision, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(n, fmt) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(n integer, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(n, fmt) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(n bigint, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(n, fmt) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(d timestamp, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(d, fmt) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(t text, fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF t ~ '^\s*-?[0-9]*\.?[0-9]+\s*$' THEN
        RETURN pg_catalog.to_char(t::numeric, fmt);
    END IF;
    RETURN pg_catalog.to_char(t::timestamp, fmt);
END
$$
/
-- TO_CHAR without a model: Oracle's shortest text ('.5', '-.5', '1.5')
CREATE OR REPLACE FUNCTION ora.to_char(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
SELECT CASE WHEN n = 0 THEN '0'
            ELSE regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.') END
$$
/
CREATE OR REPLACE FUNCTION ora.to_char(n double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ora.to_char(n::numeric) $$
/
CREATE OR REPLACE FUNCTION ora.to_char(n integer) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n::text $$
/
CREATE OR REPLACE FUNCTION ora.to_char(n bigint) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT n::text $$
/
CREATE OR REPLACE FUNCTION ora.to_char(d timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT pg_catalog.to_char(d, 'DD-MON-YY') $$
/
CREATE OR REPLACE FUNCTION ora.to_char(t text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT t $$
/
-- USER: the name the host set for the session, else the role in Oracle's upper case
CREATE OR REPLACE FUNCTION ora.db_user() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
SELECT coalesce(nullif(current_setting('zerva.user', true), ''), upper(current_user::text))
$$
