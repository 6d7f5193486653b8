SELECT "DATA", 'it''s :NOT_A_PARAM', x::text FROM T -- :IN_COMMENT
WHERE a = :A AND b = :a AND c = :1