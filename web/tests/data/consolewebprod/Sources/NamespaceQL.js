var QL = {};
